// The help bar idle and while it explains a control: name alone, name and text, name, value and
// text, a text too long for the bar, and at a larger editor scale.

#include "Gallery.h"

#include "toolkit/ComponentTags.h"
#include "toolkit/HelpBar.h"

namespace
{
// A help bar that takes a hidden control of its own as the one under the mouse, so the sheet
// shows what the bar shows in an editor.
class HoveredHelpBar : public juce::Component
{
public:
    // tag sets the hidden knob up and returns what counts as hovered.
    using Tagger = std::function<juce::Component*(juce::Component& knob, juce::Slider& slider)>;

    // The bar receives this object before the members declared after it exist, so Bar's
    // constructor may only store the reference.
    HoveredHelpBar(float scale, Tagger tag)
        : bar(*this)
    {
        bar.idleText = "granular cloud generator";
        bar.setScale(scale);
        addAndMakeVisible(bar);
        // Added without being made visible: the knob and slider only supply name, help text and
        // value.
        addChildComponent(knob);
        // The help text may sit on the knob while the slider counts as hovered, so the parent link
        // is what ties the two together.
        knob.addChildComponent(slider);
        // Without a tagger hovered stays null, which gives the idle bar.
        if (tag != nullptr)
            hovered = tag(knob, slider);
    }

    void resized() override
    {
        bar.setBounds(getLocalBounds());
        // Called by hand because the bar's timer is stopped. The hovered control was chosen in the
        // constructor, so it is known by the time a size arrives.
        bar.update();
    }

private:
    struct Bar : vx::HelpBar
    {
        explicit Bar(HoveredHelpBar& o)
            : owner(o)
        {
            // Keeps timer ticks from changing the bar between layout and snapshot.
            stopTimer();
        }
        // Replaces the lookup of the real mouse target. It reads the owner's pointer at each call,
        // so a control chosen after Bar was built is still found.
        juce::Component* hoveredComponent() const override { return owner.hovered; }
        HoveredHelpBar& owner;
    };

    Bar bar;
    juce::Component knob;
    juce::Slider slider;
    // Not owned: null, or a pointer to the knob or slider above.
    juce::Component* hovered = nullptr;
};

// Puts the help on the knob but returns the slider inside it, so the bar has a value to show as
// well as a text. The value has to lie between 0 and 100, or the slider clips it.
juce::Component* knobHelp(juce::Component& knob, juce::Slider& slider, const juce::String& name,
                          const juce::String& text, double value, const juce::String& suffix)
{
    vx::setHelp(knob, name, text);
    // Set before the value, which is clipped and snapped to this range: 37.5 is a multiple of 0.1
    // and stays as it is.
    slider.setRange(0.0, 100.0, 0.1);
    slider.setTextValueSuffix(suffix);
    slider.setValue(value, juce::dontSendNotification);
    return &slider;
}

void buildHelpBarSheet(gallery::Board& board)
{
    board.heading("Help bar, 26 high");
    board.add(std::make_unique<HoveredHelpBar>(1.0f, nullptr), 640, 26, "idle: the processor's description");
    board.add(std::make_unique<HoveredHelpBar>(
                  1.0f,
                  [](juce::Component& knob, juce::Slider& slider) {
                      return knobHelp(knob, slider, "Spray", "How far back in the buffer grains can start",
                                      37.5, " %");
                  }),
              640, 26, "name, value and text");
    board.add(std::make_unique<HoveredHelpBar>(
                  1.0f,
                  [](juce::Component& knob, juce::Slider&)
                  {
                      vx::setHelp(knob, "Freeze", "Stop recording and keep playing the captured audio");
                      // Returns the knob itself rather than the slider, so there is no value to
                      // show.
                      return &knob;
                  }),
              640, 26, "name and text (a switch)");
    board.add(std::make_unique<HoveredHelpBar>(1.0f,
                                               [](juce::Component&, juce::Slider& slider)
                                               {
                                                   // No help is set on the knob here; the slider's own
                                                   // name is all the bar has to go by.
                                                   slider.setName("VOID MIX");
                                                   slider.setRange(0.0, 100.0, 1.0);
                                                   slider.setValue(40.0, juce::dontSendNotification);
                                                   return &slider;
                                               }),
              640, 26, "slider named in capitals: word case, keyword text");
    board.add(std::make_unique<HoveredHelpBar>(
                  1.0f,
                  [](juce::Component& knob, juce::Slider& slider)
                  {
                      return knobHelp(
                          knob, slider, "Feedback",
                          "Feed the grains back into the buffer (Alt+drag: random range); a long text "
                          "runs out with an ellipsis",
                          62.0, " %");
                  }),
              440, 26, "too long for 440: ellipsis");

    board.heading("Scale 1.5, 39 high");
    // The cell height follows the scale: 26 x 1.5 = 39. The 900 px width equals 600 at scale 1, a
    // little less than the 640 used above.
    board.add(std::make_unique<HoveredHelpBar>(1.5f, nullptr), 900, 39, "idle");
    board.add(
        std::make_unique<HoveredHelpBar>(
            1.5f, [](juce::Component& knob, juce::Slider& slider)
            { return knobHelp(knob, slider, "Transpose", "Pitch of the grains in semitones", 7.0, " st"); }),
        900, 39, "name, value and text");
}

const gallery::RegisterSheet helpBar{"helpbar", &buildHelpBarSheet};
} // namespace
