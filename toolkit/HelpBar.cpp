/*
 * Works out the help for the component under the mouse and paints it as a strip. describeHover
 * walks from the hovered component up towards the owner, first for tags, tooltips and slider
 * values, then for plain buttons and lists, and last asks the keyword lookup. HelpBar runs that
 * walk from its timer and from its parent's mouse events, both through update, which keeps the
 * result in info for paint. A notice borrows the same field and holds hover results off until
 * noticeUntil passes.
 */
#include "toolkit/HelpBar.h"

#include "toolkit/Fonts.h"
#include "toolkit/LabelCase.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"

#include <atomic>

namespace vx
{

namespace
{
bool isInside(const juce::Component& c, const juce::Component& owner)
{
    return &c == &owner || owner.isParentOf(&c);
}

// First pass: help properties or a tooltip decide name and text; the first slider on the way
// supplies the value.
void readTagsAndTooltips(juce::Component* hovered, juce::Component* owner, HelpInfo& info)
{
    juce::Slider* slider = nullptr;

    for (auto* c = hovered; c != nullptr && c != owner; c = c->getParentComponent())
    {
        // Looked at before the tags, so a slider that carries help properties itself still
        // supplies its value; one above the component that ends the walk is not reached.
        if (slider == nullptr)
            slider = dynamic_cast<juce::Slider*>(c);

        const auto& props = c->getProperties();
        // The presence of the name tag ends the walk, even if its string is empty; the fallbacks
        // further down then look for a name.
        if (props.contains(keys::vxHelpName))
        {
            info.name = props[keys::vxHelpName].toString();
            info.text = props[keys::vxHelpText].toString();
            info.hint = props[keys::vxHelpHint].toString();
            break;
        }

        if (auto* client = dynamic_cast<juce::TooltipClient*>(c))
        {
            const auto tip = client->getTooltip();
            if (tip.isNotEmpty())
            {
                info.name = c->getName();
                if (info.name.isEmpty())
                    if (auto* button = dynamic_cast<juce::Button*>(c))
                        info.name = button->getButtonText();
                info.text = tip;
                // With no name at all the tip moves up to be the name, so it is not shown twice,
                // and the empty text leaves room for the keyword lookup.
                if (info.name.isEmpty())
                {
                    info.name = tip;
                    info.text = {};
                }
                break;
            }
        }
    }

    if (slider != nullptr)
    {
        if (info.name.isEmpty())
            info.name = slider->getName();
        info.value = slider->getTextFromValue(slider->getValue());
    }
}

// Second pass for controls without tags: a button's text or a list's current choice.
void readControls(juce::Component* hovered, juce::Component* owner, HelpInfo& info)
{
    // Stops at the first name found, so a button with neither text nor name passes the search on
    // to its parent.
    for (auto* c = hovered; c != nullptr && c != owner && info.name.isEmpty(); c = c->getParentComponent())
    {
        if (auto* button = dynamic_cast<juce::Button*>(c))
        {
            info.name = button->getButtonText();
            if (info.name.isEmpty())
                info.name = button->getName();
        }
        else if (auto* list = dynamic_cast<juce::ComboBox*>(c))
        {
            info.name = list->getName().isNotEmpty() ? list->getName() : juce::String("Choice");
            info.value = list->getText();
        }
    }
}

std::atomic<KeywordHelp> keywordHelp{nullptr};
} // namespace

void setKeywordHelp(KeywordHelp lookup)
{
    keywordHelp = lookup;
}

HelpInfo describeHover(juce::Component* hovered, juce::Component* owner)
{
    HelpInfo info;
    if (hovered == nullptr || owner == nullptr || !isInside(*hovered, *owner))
        return info;

    readTagsAndTooltips(hovered, owner, info);
    if (info.name.isEmpty())
        readControls(hovered, owner, info);

    // The lookup gets the name after labelCase, as the bar shows it. The pointer is loaded once,
    // so the null test and the call see the same value.
    info.name = labelCase(info.name);
    if (const auto lookup = keywordHelp.load();
        info.text.isEmpty() && info.name.isNotEmpty() && lookup != nullptr)
        info.text = lookup(info.name);
    return info;
}

HelpBar::HelpBar()
{
    // Lets the mouse pass through, so the hover walk finds what lies beneath and not the bar.
    setInterceptsMouseClicks(false, false);
    startTimer(pollMs);
}

HelpBar::~HelpBar()
{
    // The parent may outlive the bar and would go on sending events to a dead listener.
    watch(nullptr);
}

void HelpBar::parentHierarchyChanged()
{
    watch(getParentComponent());
}

void HelpBar::watch(juce::Component* parent)
{
    if (watched.getComponent() == parent)
        return;
    if (auto* old = watched.getComponent())
        old->removeMouseListener(this);
    watched = parent;
    if (parent != nullptr)
        parent->addMouseListener(this, true);
}

juce::Component* HelpBar::hoveredComponent() const
{
    auto& desktop = juce::Desktop::getInstance();
    const auto& sources = desktop.getMouseSources();
    if (sources.isEmpty())
        return nullptr;

    for (const auto& source : sources)
        if (source.isMouse())
            return source.getComponentUnderMouse();
    return sources.getReference(0).getComponentUnderMouse();
}

void HelpBar::showNotice(const juce::String& name, const juce::String& text)
{
    // Zero means no notice, so a sum that wraps to exactly 0 (counter 4294963296 plus 4000) is
    // stored as 1.
    noticeUntil = juce::jmax(1u, juce::Time::getMillisecondCounter() + noticeMs);
    info = {name, text, {}, {}};
    repaint();
}

void HelpBar::clearNotice()
{
    if (!showsNotice())
        return;
    noticeUntil = 0;
    update();
}

void HelpBar::update()
{
    if (showsNotice())
    {
        // Hover changes are ignored while the notice stands. Nothing fires at its end: the next
        // mouse event or poll notices it, up to about pollMs late.
        if (juce::Time::getMillisecondCounter() < noticeUntil)
            return;
        noticeUntil = 0;
    }

    const auto next = describeHover(hoveredComponent(), getParentComponent());
    // After a notice, info still holds its words, so this comparison brings the hover text back.
    if (next != info)
    {
        info = next;
        repaint();
    }
}

namespace
{
// Two lines share the bar's height; their font shrinks no further than this part of it.
constexpr float twoLineFont = 0.4f;
constexpr float smallestTwoLineFont = 0.3f;
constexpr float twoLineFontStep = 0.02f;

juce::AttributedString helpString(const juce::String& text, const juce::String& hint, const juce::Font& font)
{
    juce::AttributedString s;
    s.setWordWrap(juce::AttributedString::byWord);
    s.append(text, font, colours::helpText);
    if (hint.isNotEmpty())
        s.append((text.isNotEmpty() ? "   " : "") + hint, font, colours::textDim);
    return s;
}
} // namespace

// Tries one line first, then shrinks the font for two. At h 24 and s 1 the single line uses 12;
// the two-line tries run 9.6, 9.12, 8.64, 8.16, 7.68 and 7.2, each 0.02 of h smaller.
HelpTextLayout layOutHelpText(const juce::String& text, const juce::String& hint, float width, float h,
                              float s)
{
    HelpTextLayout result;
    const auto oneLine = uiFont(juce::jmin(0.5f * h, 12.5f * s));
    result.layout.createLayout(helpString(text, hint, oneLine), juce::jmax(1.0f, width));
    if (result.layout.getNumLines() <= 1)
        return result;

    result.lines = 2;
    // The 0.001 margin keeps the smallest size in the loop when repeated subtraction lands a hair
    // below it.
    for (float k = juce::jmin(twoLineFont * h, 10.5f * s); k >= smallestTwoLineFont * h - 0.001f;
         k -= twoLineFontStep * h)
    {
        result.layout.createLayout(helpString(text, hint, uiFont(k)), juce::jmax(1.0f, width));
        if (result.layout.getNumLines() <= 2)
            return result;
    }

    // Longer than two lines at the smallest font: the bar shows what fits, the rest is for screen
    // readers.
    result.complete = false;
    return result;
}

// Left margin, disc and gap: 14 + 13.2 + 10 = 37.2 at height 24, scale 1. paint works out the same
// disc size, so both must change together.
float helpTextStart(float barHeight, float s)
{
    const float disc = juce::jmin(14.0f * s, 0.55f * barHeight);
    return 14.0f * s + disc + 10.0f * s;
}

void drawResizeGrip(juce::Graphics& g, float w, float h, float s, bool hot)
{
    g.setColour(hot ? colours::textOnDark : colours::helpText.withAlpha(static_cast<juce::uint8>(153)));
    for (int i = 0; i < 3; ++i)
    {
        const float a = (5.0f + 4.0f * static_cast<float>(i)) * s;
        g.drawLine(w - a, h - 3.0f * s, w - 3.0f * s, h - a, juce::jmax(1.0f, 1.3f * s));
    }
}

void HelpBar::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    const float s = scale;

    g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(140)));
    g.fillRect(0.0f, 0.0f, w, h);

    g.setColour(colours::accent.withAlpha(static_cast<juce::uint8>(31)));
    g.fillRect(0.0f, 0.0f, w, juce::jmax(1.0f, 0.75f * s));

    // Info mark: an "i" punched into a disc.
    const float disc = juce::jmin(14.0f * s, 0.55f * h);
    const juce::Rectangle<float> discArea(14.0f * s, h / 2.0f - disc / 2.0f, disc, disc);
    g.setColour(colours::helpText);
    g.fillEllipse(discArea);
    g.setColour(colours::tooltipOutline);
    g.setFont(uiFont(0.78f * disc, true));
    g.drawText("i", discArea, juce::Justification::centred, false);

    const float x = helpTextStart(h, s);
    // Keeps 28 s free on the right, clear of the resize grip, whose longest stroke reaches 13 s.
    float available = juce::jmax(0.0f, juce::jmax(0.0f, w - x) - 28.0f * s);
    const float textHeight = juce::jmin(0.5f * h, 12.5f * s);
    const auto regular = uiFont(textHeight);
    const auto bold = uiFont(textHeight, true);

    if (info.name.isEmpty())
    {
        g.setColour(colours::helpText);
        g.setFont(regular);
        g.drawText(idleText, juce::Rectangle<float>(x, 0.0f, available, h), juce::Justification::centredLeft,
                   true);
        return;
    }

    float left = x;
    // Draws one run of text and takes its width and gap off the room left. With 100 available, a
    // 40 wide text and gap 10, the box is 42, left moves by 52 and 48 remain; capping by available
    // keeps it from going negative.
    auto piece = [&](const juce::String& str, const juce::Font& font, juce::Colour colour, float gap)
    {
        const float boxWidth = juce::jmin(available, textWidth(font, str) + 2.0f);
        g.setColour(colour);
        g.setFont(font);
        g.drawText(str, juce::Rectangle<float>(left, 0.0f, boxWidth, h), juce::Justification::centredLeft,
                   false);
        left += boxWidth;
        available -= boxWidth;
        const float space = juce::jmin(available, gap);
        left += space;
        available -= space;
    };

    piece(info.name, bold, colours::accent, 10.0f * s);
    if (info.value.isNotEmpty())
        piece(info.value, bold, colours::textOnDark, 12.0f * s);

    const auto layout = layOutHelpText(info.text, info.hint, available, h, s);
    const juce::Rectangle<float> area(left, 0.0f, available, h);
    if (layout.complete)
    {
        // The layout draws from the top of its area, so the area is cut to the text's height to
        // centre it.
        layout.layout.draw(g, area.withSizeKeepingCentre(available, layout.layout.getHeight()));
        return;
    }

    // Too long even at the smallest size: the hint is dropped, and scale 1 stops the letters from
    // being squeezed before the ellipsis.
    g.setColour(colours::helpText);
    g.setFont(uiFont(smallestTwoLineFont * h));
    g.drawFittedText(info.text, area.toNearestInt(), juce::Justification::centredLeft, 2, 1.0f);
}

} // namespace vx
