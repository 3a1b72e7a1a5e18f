// Knobs: each role, values, states, bipolar, random range, modulation, both readouts.

#include "Gallery.h"

#include "toolkit/GroupColours.h"
#include "toolkit/KnobGeometry.h"
#include "toolkit/KnobReadout.h"
#include "toolkit/PropertyKeys.h"

namespace
{
// Builds knob cells for each role, value, state and readout. A KnobSpec describes the knob,
// addKnob derives the cell size from the role's geometry, and KnobCell sets up the slider and
// paints the readout under it. Overlays and preview states are not part of the spec: they are set
// afterwards as properties on the slider, through the cell reference that addKnob returns.
constexpr float startAngle = -2.35619449f; // seven o'clock
// Angles are radians clockwise from the top, so the two limits lie 135 degrees to either side. The
// sweep is 270 degrees, and the middle of the range points straight up.
constexpr float endAngle = 2.35619449f;    // five o'clock

enum class Readout
{
    caption,
    valueBox,
    none
};

// The defaults describe a 35 % Density knob. The helpers below start from them and change only
// what a cell needs.
struct KnobSpec
{
    int role = 0;
    double minimum = 0.0;
    double maximum = 100.0;
    double value = 35.0;
    // Used for the double-click value, so it does not affect where the dial starts.
    double defaultValue = 50.0;
    juce::String unit = "%";
    juce::String name = "Density";
    Readout readout = Readout::caption;
    bool integerValues = false;
};

// A parameter knob as the layout-driven editor shows it: the dial and, under it, a readout.
class KnobCell : public juce::Component
{
public:
    // The geometry depends on the role alone. The slider is set up fully here, but its bounds wait
    // for resized.
    explicit KnobCell(const KnobSpec& knobSpec)
        : spec(knobSpec)
        , geometry(vx::knobGeometry(knobSpec.role))
    {
        slider.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        slider.setRotaryParameters(startAngle, endAngle, true);
        // An interval of 0 means no snapping, so 12.6 is kept as given. The range precedes
        // setValue, which would otherwise clip to the wrong limits.
        slider.setRange(spec.minimum, spec.maximum, 0.0);
        slider.setDoubleClickReturnValue(true, spec.defaultValue);
        slider.setValue(spec.value, juce::dontSendNotification);
        // Without snapping there is no step to take the number of decimals from, so it is fixed at
        // one: 35 reads as 35.0.
        slider.setNumDecimalPlacesToDisplay(1);
        // The space belongs to the suffix, so a knob without a unit gets no trailing blank.
        if (spec.unit.isNotEmpty())
            slider.setTextValueSuffix(" " + spec.unit);
        slider.getProperties().set(vx::keys::vxKnobRole, spec.role);
        addAndMakeVisible(slider);
    }

    // The slider's properties, not the cell's. Calling getProperties() on the cell would store the
    // value on the wrong component.
    juce::NamedValueSet& properties() { return slider.getProperties(); }
    juce::Slider& dial() { return slider; }

    void resized() override
    {
        // Geometry is given for a slot of slotWidth; this factor stretches it to the actual width.
        // paint uses the same factor, which keeps dial and readout aligned.
        const float s = static_cast<float>(getWidth()) / geometry.slotWidth;
        // Rounded once and used for both width and height, so the dial stays square.
        const int d = juce::roundToInt(s * geometry.dialSize);
        slider.setBounds(juce::roundToInt((static_cast<float>(getWidth()) - s * geometry.dialSize) / 2.0f),
                         juce::roundToInt(s * geometry.dialTop), d, d);
    }

    void paint(juce::Graphics& g) override
    {
        const float s = static_cast<float>(getWidth()) / geometry.slotWidth;
        const float w = static_cast<float>(getWidth());
        // The readout is painted by the cell itself, not by the slider. Readout::none matches
        // neither branch and leaves the space empty.
        if (spec.readout == Readout::caption)
            vx::drawKnobReadout(g, {0.0f, s * geometry.captionTop, w, s * geometry.captionHeight}, s, slider,
                                spec.name, spec.integerValues);
        else if (spec.readout == Readout::valueBox)
            vx::drawValueBox(g, {0.0f, s * geometry.valueBoxTop, w, s * geometry.valueBoxHeight}, s, slider,
                             slider.getTextFromValue(slider.getValue()), spec.integerValues);
    }

private:
    KnobSpec spec;
    vx::KnobGeometry geometry;
    juce::Slider slider;
};

KnobCell& addKnob(gallery::Board& board, const KnobSpec& spec, const juce::String& caption)
{
    // A caption line ends well above the value box's place, so such cells are cut short.
    const auto g = vx::knobGeometry(spec.role);
    // Caption cells end 4 px below the caption line, while value box cells take the full row
    // height.
    const float height =
        spec.readout == Readout::valueBox ? g.rowHeight : g.captionTop + g.captionHeight + 4.0f;
    // Using the slot width as the cell width makes the scale 1, apart from rounding.
    return board.add(std::make_unique<KnobCell>(spec), juce::roundToInt(g.slotWidth),
                     juce::roundToInt(height), caption);
}

// Keeps the default value of 50, so at(50.0) is a knob standing on its default.
KnobSpec at(double value, int role = 0)
{
    KnobSpec spec;
    spec.value = value;
    spec.role = role;
    return spec;
}

// The default of 0 is the middle of -12 to 12, so a knob at rest points straight up.
KnobSpec bipolar(double value)
{
    KnobSpec spec;
    spec.minimum = -12.0;
    spec.maximum = 12.0;
    spec.defaultValue = 0.0;
    spec.value = value;
    spec.unit = "st";
    spec.name = "Pitch";
    return spec;
}

void buildKnobSheet(gallery::Board& board)
{
    board.heading("Roles: large, medium, small; generic rotary sliders");
    addKnob(board, at(35.0, 0), "role 0");
    addKnob(board, at(35.0, 1), "role 1");
    addKnob(board, at(35.0, 2), "role 2");
    // Plain sliders without the role property, to show how a rotary slider outside KnobCell is
    // drawn.
    for (const int side : {48, 24, 12})
    {
        auto slider = std::make_unique<juce::Slider>(juce::Slider::RotaryHorizontalVerticalDrag,
                                                     juce::Slider::NoTextBox);
        slider->setRotaryParameters(startAngle, endAngle, true);
        slider->setRange(0.0, 1.0);
        slider->setValue(0.6);
        board.add(std::move(slider), side, side, "generic " + juce::String(side));
    }

    board.heading("Values");
    for (const double v : {0.0, 25.0, 50.0, 75.0, 100.0})
        addKnob(board, at(v), juce::String(v, 0) + " %");
    for (const double v : {0.0, 50.0, 100.0})
        addKnob(board, at(v, 2), "small " + juce::String(v, 0) + " %");

    board.heading("States");
    addKnob(board, at(35.0), "idle");
    // Forces a look that would otherwise need the mouse or keyboard: by the captions, 1 is
    // hovered, 2 dragged and 3 focused.
    addKnob(board, at(35.0), "hovered").properties().set(vx::keys::vxKnobPreviewState, 1);
    addKnob(board, at(35.0), "dragged").properties().set(vx::keys::vxKnobPreviewState, 2);
    addKnob(board, at(35.0), "focused").properties().set(vx::keys::vxKnobPreviewState, 3);
    // Disables the cell, not the slider; in JUCE a child of a disabled parent counts as disabled
    // too.
    addKnob(board, at(35.0), "disabled").setEnabled(false);
    addKnob(board, at(50.0), "at default");
    addKnob(board, at(65.0), "bypassed").properties().set(vx::keys::vxBypassed, true);
    // Values rise with the group, 20, 32, 44 up to 80, so the arcs differ in length as well as
    // colour. The ARGB value is cast to int because a property value holds signed integers.
    for (int group = 0; group < 6; ++group)
        addKnob(board, at(20.0 + 12.0 * group, 1), "group " + juce::String(group))
            .properties()
            .set(vx::keys::arcColour, static_cast<int>(vx::groupColour(group).getARGB()));

    board.heading("Bipolar");
    for (const double v : {-12.0, -6.0, 0.0, 6.0, 12.0})
        addKnob(board, bipolar(v), juce::String(v, 0) + " st");

    board.heading("Random range with the live dot");
    // Values are in percent, while the ranges are fractions of the dial: 90 is 0.9 in the caption.
    // The last two rows lie close to an end, where the range has no full room.
    const struct
    {
        double value;
        double range;
        double live;
        const char* caption;
    } ranges[]{{50.0, 0.1, 0.6, "range 0.1"},
               {50.0, 0.3, -0.8, "range 0.3"},
               {90.0, 0.3, 0.3, "0.9, range 0.3"},
               {5.0, 0.5, 1.0, "0.05, range 0.5"}};
    for (const auto& r : ranges)
    {
        auto& knob = addKnob(board, at(r.value), r.caption);
        knob.properties().set(vx::keys::vxVaryRange, r.range);
        knob.properties().set(vx::keys::vxVaryLive, r.live);
    }
    // No live value is set on this knob or the disabled one below, so these show the range without
    // that property.
    auto& rangeDragged = addKnob(board, at(40.0), "range, dragged");
    rangeDragged.properties().set(vx::keys::vxVaryRange, 0.2);
    rangeDragged.properties().set(vx::keys::vxKnobPreviewState, 2);
    auto& rangeDisabled = addKnob(board, at(40.0), "range, disabled");
    rangeDisabled.properties().set(vx::keys::vxVaryRange, 0.2);
    rangeDisabled.setEnabled(false);
    auto& rangeSmall = addKnob(board, at(60.0, 2), "range, small");
    rangeSmall.properties().set(vx::keys::vxVaryRange, 0.25);
    rangeSmall.properties().set(vx::keys::vxVaryLive, -0.5);

    board.heading("Modulation");
    // The last two rows differ only in the readable flag, which shows what it does for a depth as
    // small as 0.001.
    const struct
    {
        double depth;
        double value;
        bool readable;
        const char* caption;
    } mods[]{{0.3, 0.5, false, "depth 0.3"},
             {-0.25, 1.0, false, "depth -0.25"},
             {0.3, 0.5, true, "readable 0.3"},
             {0.001, 0.0, true, "readable 0.001"},
             {0.001, 0.0, false, "depth 0.001"}};
    for (const auto& m : mods)
    {
        auto& knob = addKnob(board, at(40.0), m.caption);
        knob.properties().set(vx::keys::modDepth, m.depth);
        knob.properties().set(vx::keys::modValue, m.value);
        knob.properties().set(vx::keys::vxReadableModulation, m.readable);
    }
    // Combines the tiny depth with a dial at its minimum; the modulation value is left unset.
    auto& atStart = addKnob(board, at(0.0), "readable at start");
    atStart.properties().set(vx::keys::modDepth, 0.001);
    atStart.properties().set(vx::keys::vxReadableModulation, true);
    auto& teal = addKnob(board, at(60.0, 1), "own colour");
    teal.properties().set(vx::keys::modDepth, 0.2);
    teal.properties().set(vx::keys::modValue, -0.5);
    teal.properties().set(vx::keys::modColour, static_cast<int>(vx::groupColour(1).getARGB()));

    board.heading("Readouts: caption line");
    addKnob(board, at(35.0), "name");
    addKnob(board, at(35.0), "hovered: value").properties().set(vx::keys::vxKnobPreviewState, 1);
    addKnob(board, at(35.0), "dragged: value").properties().set(vx::keys::vxKnobPreviewState, 2);
    addKnob(board, at(0.0), "at minimum").properties().set(vx::keys::vxKnobPreviewState, 1);
    // A fractional value on purpose, as a whole number would not show the effect of integerValues.
    // The slider itself still holds 12.6.
    auto integer = at(12.6);
    integer.unit = "ms";
    integer.integerValues = true;
    addKnob(board, integer, "integer ms").properties().set(vx::keys::vxKnobPreviewState, 1);
    addKnob(board, at(35.0), "disabled name").setEnabled(false);
    addKnob(board, at(35.0, 2), "small, hovered").properties().set(vx::keys::vxKnobPreviewState, 1);

    board.heading("Readouts: value box");
    // Starts from at() and switches the readout, which also makes addKnob use the taller cell.
    auto boxed = [](double value, int role = 0)
    {
        auto spec = at(value, role);
        spec.readout = Readout::valueBox;
        return spec;
    };
    addKnob(board, boxed(35.0), "idle");
    addKnob(board, boxed(35.0), "hovered").properties().set(vx::keys::vxKnobPreviewState, 1);
    addKnob(board, boxed(35.0), "dragged").properties().set(vx::keys::vxKnobPreviewState, 2);
    addKnob(board, boxed(0.0), "at minimum");
    addKnob(board, boxed(35.0), "disabled").setEnabled(false);
    auto noUnit = boxed(35.0);
    // With an empty unit the constructor sets no suffix.
    noUnit.unit = {};
    addKnob(board, noUnit, "no unit");
    auto wide = boxed(12000.0);
    // Has to be raised before addKnob builds the slider, or 12000 would be clipped to the default
    // maximum of 100.
    wide.maximum = 20000.0;
    wide.unit = "Hz";
    addKnob(board, wide, "long number");
    addKnob(board, boxed(35.0, 1), "medium");
    addKnob(board, boxed(35.0, 2), "small");
}

const gallery::RegisterSheet knobs{"knobs", &buildKnobSheet};
} // namespace
