/*
 * Draws the parts of the editor that rarely change into one cached image, lays out the header and
 * help bars around a subclass's content, and handles undo keys and audio file drops. A resize
 * takes the scale from the new width, empties the cache, raises its version and runs one of two
 * header layouts, and both call layoutContent. The next paint rebuilds the image at the display's
 * pixel size, and later paints just copy it. In layout mode, a size that holds for a while is
 * stored in the processor as a scale.
 */
#include "framework/editor/EditorBase.h"

#include "framework/editor/AudioFileDrop.h"
#include "framework/editor/Backdrop.h"
#include "framework/editor/EditorGeometry.h"
#include "framework/processor/HelpTexts.h"
#include "toolkit/ComponentTags.h"
#include "toolkit/HeaderPainter.h"
#include "toolkit/HelpBar.h"
#include "toolkit/Palette.h"
#include "toolkit/PropertyKeys.h"
#include "toolkit/layout/LayoutPlacement.h"

namespace ambient
{
namespace
{
constexpr const char* diceHelpText = "Randomize only this section, by the Random amount; undo restores it";

// Host resizing range around the design size.
constexpr double smallestScale = BaseProcessor::smallestEditorScale;
constexpr double largestScale = BaseProcessor::largestEditorScale;

// Darkening over the backdrop: (position, alpha) from top to bottom.
struct GradientStop
{
    double position;
    float alpha;
};
// paintStaticLayers uses the first and last entries as the ends of the gradient and reads just
// their alpha. The two middle ones are added by index with their positions, so another stop needs
// a matching addColour there.
constexpr GradientStop darkening[] = {{0.0, 0.18f}, {0.28, 0.38f}, {0.55, 0.62f}, {1.0, 0.9f}};

constexpr float frameTopAlpha = 0.22f;
constexpr float frameBottomAlpha = 0.04f;

constexpr float highlightCorner = 4.0f;
constexpr float highlightLine = 1.5f;
} // namespace

EditorBase::EditorBase(BaseProcessor& p)
    : juce::AudioProcessorEditor(p)
    , baseProcessor(p)
    , lookAndFeel(p.getAccentColour())
    , presetBar(p)
    , randomBar(p)
{
    // The help bar explains controls without a text of their own from the framework's keyword table.
    vx::setKeywordHelp(&getKeywordHelpText);
    setLookAndFeel(&lookAndFeel);
    // Every pixel is painted (from the static layers), so nothing behind needs to be.
    setOpaque(true);

    addAndMakeVisible(presetBar);
    addAndMakeVisible(randomBar);
    vx::markOnDark(presetBar);
    vx::markOnDark(randomBar);

    // Its rounded corners show the editor behind them.
    tooltipWindow.setOpaque(false);

    helpBar.idleText = baseProcessor.getDescription();
    helpBar.repaint();
    addAndMakeVisible(helpBar);
    // Over the help bar's corner; shown once the editor is resizable.
    addChildComponent(resizeGrip);

    // Tab walks the controls inside the plug-in window rather than leaving it.
    setFocusContainerType(juce::Component::FocusContainerType::keyboardFocusContainer);
    setTitle(baseProcessor.getName());
}

// The look is a member, so it is destroyed before the Component base that points to it. Clearing
// the pointer first keeps the base from holding a dangling one.
EditorBase::~EditorBase()
{
    setLookAndFeel(nullptr);
}

// Height plays no part: with a design width of 800, a window 1200 wide has scale 1.5 however tall
// it is.
float EditorBase::getScale() const
{
    return editorScale(getWidth(), designWidth);
}

juce::Rectangle<int> EditorBase::getContentArea() const
{
    return contentArea(getWidth(), getHeight(), getScale());
}

void EditorBase::paintContent(juce::Graphics&, juce::Rectangle<int>) {}

// An empty image has width 0 while staticLayersAt asks for at least 1, so the next paint is sure
// to rebuild it. The version, read through backdropVersion(), tells others that a copy they took
// is out of date.
void EditorBase::invalidateStaticLayers()
{
    staticLayers = {};
    ++staticLayersVersion;
    repaint();
}

// The pixel size is the cache key: 800 x 500 at a pixel scale of 1.5 needs 1200 x 750, and any
// other size is replaced. Width and height must be at least 1, since the transform divides by
// them; both callers return early otherwise. The reference is to the member, so its contents
// change with the next rebuild.
const juce::Image& EditorBase::staticLayersAt(float pixelScale)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const int iw = juce::jmax(1, juce::roundToInt(w * pixelScale));
    const int ih = juce::jmax(1, juce::roundToInt(h * pixelScale));

    if (staticLayers.getWidth() != iw || staticLayers.getHeight() != ih)
    {
        // The image is not cleared, because paintStaticLayers starts by filling it with the
        // background.
        staticLayers = juce::Image(juce::Image::RGB, iw, ih, false);
        juce::Graphics layers(staticLayers);
        // The factors come from the rounded size, not from pixelScale, so that the drawing ends
        // exactly at the image's edge. A width of 333 at 1.25 gives 416 pixels and a factor of
        // about 1.2492.
        layers.addTransform(
            juce::AffineTransform::scale(static_cast<float>(iw) / w, static_cast<float>(ih) / h));
        paintStaticLayers(layers);
    }
    return staticLayers;
}

void EditorBase::paint(juce::Graphics& g)
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    // A pixel scale below 1 is raised to 1, so the image is never smaller than the window in
    // editor units.
    const auto& layers =
        staticLayersAt(juce::jmax(g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f));

    // At pixel scale 1 the sizes match and the image is copied without resampling. At scale 2 it
    // is twice as large and is drawn into the logical bounds, which puts its pixels back on
    // physical ones.
    if (layers.getWidth() == getWidth() && layers.getHeight() == getHeight())
        g.drawImageAt(layers, 0, 0);
    else
        g.drawImage(layers, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

// Expects g to have its origin at the child's top left corner. The whole image is shifted back by
// the child's position, so for a child at (100, 40) it is drawn from (-100, -40) and the part
// behind the child lands under it.
void EditorBase::paintBackdropBehind(juce::Graphics& g, const juce::Component& child)
{
    if (getWidth() < 1 || getHeight() < 1)
        return;

    const auto& layers =
        staticLayersAt(juce::jmax(g.getInternalContext().getPhysicalPixelScaleFactor(), 1.0f));
    const auto origin = getLocalPoint(&child, juce::Point<int>()).toFloat();
    g.drawImage(layers, getLocalBounds().toFloat() - origin, juce::RectanglePlacement::stretchToFit);
}

// Draws in the editor's logical units; the transform set by staticLayersAt turns them into pixels.
// The order is the stacking order: the darkening has to follow the backdrop, and the subclass's
// content goes on top of everything.
void EditorBase::paintStaticLayers(juce::Graphics& g)
{
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    const float s = getScale();
    const juce::Rectangle<float> all{0.0f, 0.0f, w, h};
    const auto& background = vx::colours::background;

    g.fillAll(background);
    drawBackdrop(g, all);

    juce::ColourGradient darken(background.withAlpha(darkening[0].alpha), 0.0f, 0.0f,
                                background.withAlpha(darkening[3].alpha), 0.0f, h, false);
    darken.addColour(darkening[1].position, background.withAlpha(darkening[1].alpha));
    darken.addColour(darkening[2].position, background.withAlpha(darkening[2].alpha));
    g.setGradientFill(darken);
    g.fillRect(all);

    g.setGradientFill(juce::ColourGradient(vx::colours::accent.withAlpha(frameTopAlpha), 0.0f, 0.0f,
                                           vx::colours::accent.withAlpha(frameBottomAlpha), 0.0f, h, false));
    // The line grows with the scale but stays at least one unit thick: 1 at scale 1, 1.5 at scale
    // 2.
    g.drawRect(all, juce::jmax(1.0f, 0.75f * s));

    vx::drawHeader(g, {0.0f, 0.0f, w, juce::jmax(0.0f, headerDesignHeight * s)}, s, 0.0f);

    paintContent(g, getContentArea());
}

// Kept out of the cached image because the outline follows the mouse. An empty highlight means
// there is nothing to outline.
void EditorBase::paintOverChildren(juce::Graphics& g)
{
    if (dropHighlight.getWidth() < 1 || dropHighlight.getHeight() < 1)
        return;

    const float s = getScale();
    const auto area = dropHighlight.toFloat();
    g.setColour(baseProcessor.getAccentColour());
    g.drawRoundedRectangle(area.getX() + s, area.getY() + s, juce::jmax(0.0f, area.getWidth() - 2.0f * s),
                           juce::jmax(0.0f, area.getHeight() - 2.0f * s), highlightCorner * s,
                           highlightLine * s);
}

// Restarting the timer on each call means that a drag stores nothing until the size has stayed put
// for sizeSettleMs.
void EditorBase::resized()
{
    const float s = getScale();

    // A size after the one the editor opened at is the user's (a drag, or the host's window) once
    // it holds.
    if (rememberSize)
        sizeSettleTimer.startTimer(sizeSettleMs);

    getProperties().set(vx::keys::vxDarkTop, darkTopHeight(s));
    // The same reset as in invalidateStaticLayers without the repaint, which JUCE issues itself
    // when a component's size changes.
    staticLayers = {};
    ++staticLayersVersion;

    resizeGrip.setVisible(isResizable());
    resizeGrip.placeIn(getLocalBounds(), s);

    if (layoutMode)
        layOutLayoutHeader(s);
    else
        layOutClassicHeader(s);
}

// The advanced button's visibility decides whether classicHeader reserves room for it, so showing
// or hiding it takes effect at the next layout.
void EditorBase::layOutClassicHeader(float s)
{
    const auto bounds = classicHeader(getWidth(), getHeight(), s, advancedButton.isVisible());
    randomBar.setBounds(bounds.randomBar);
    if (advancedButton.isVisible())
        advancedButton.setBounds(bounds.advancedButton);
    presetBar.setBounds(bounds.presetBar);

    helpBar.setScale(s);
    helpBar.repaint();
    helpBar.setBounds(bounds.helpBar);

    layoutContent(getContentArea());
}

// Unlike the classic path, this one also passes the scale to the look and positions the section
// dice, after the content.
void EditorBase::layOutLayoutHeader(float s)
{
    lookAndFeel.setEditorScale(s);

    const auto bounds = layoutHeader(getWidth(), getHeight(), s);
    presetBar.setBounds(bounds.presetBar);
    randomBar.setBounds(bounds.randomBar);

    helpBar.setScale(s);
    helpBar.repaint();
    helpBar.setBounds(bounds.helpBar);

    layoutContent(getContentArea());

    if (sectionDice.isAttached())
        placeSectionDice(s);
}

void EditorBase::placeSectionDice(float s)
{
    if (const auto* layout = sectionDice.getLayout())
        for (const auto& [cellName, button] : sectionDice.getButtons())
            vx::layout::place(*layout, *button, cellName, s);
}

// The mode, dice, bars and design size are set before setSize, because that call runs resized(),
// which depends on them.
void EditorBase::initialiseLayout(const vx::layout::Result& layout)
{
    layoutMode = true;
    advancedButton.setVisible(false);

    sectionDice.attach(
        *this, layout, [this](const juce::String& id) { return baseProcessor.isRandomisable(id); },
        [this](const juce::String&, const juce::StringArray& ids) { baseProcessor.randomizeSection(ids); },
        {}, diceHelpText);

    presetBar.setLayoutMode(true);
    randomBar.useLayout();

    designWidth = layout.width;
    designHeight = layout.height;

    const auto limit = [](double factor, int size) { return roundHalfEven(factor * size); };
    setResizable(true, false);
    setResizeLimits(limit(smallestScale, designWidth), limit(smallestScale, designHeight),
                    limit(largestScale, designWidth), limit(largestScale, designHeight));

    // JUCE takes a ratio of 0 as no fixed ratio, which is what a layout without a height gets.
    const double ratio = designHeight != 0 ? static_cast<double>(designWidth) / designHeight : 0.0;
    if (auto* bounds = getConstrainer())
        bounds->setFixedAspectRatio(ratio > 0.0 ? ratio : 0.0);

    // Without a stored scale the editor opens at the design size.
    const auto scale = static_cast<double>(baseProcessor.getEditorScale().value_or(1.0f));
    setSize(limit(scale, designWidth), limit(scale, designHeight));
    // Set before rememberSize lets the timer start, as the timer calls it without checking for an
    // empty function. The scale is read when the timer fires, and is dropped if the editor is no
    // longer on screen.
    sizeSettleTimer.onSettled = [this]
    {
        if (isShowing())
            baseProcessor.setEditorScale(getScale());
    };
    // Comes after setSize so that the opening size does not start the timer and get stored as a
    // choice.
    rememberSize = true;
}

// JUCE's command modifier is Ctrl on Windows and Linux and Cmd on macOS. Shift is refused here
// because it turns the same letter into redo.
bool EditorBase::isUndoKey(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    return mods.isCommandDown() && !mods.isShiftDown() && !mods.isAltDown() &&
           juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(key.getKeyCode())) == 'z';
}

// Shift must be down for Z and up for Y, so Ctrl+Shift+Y is not taken.
bool EditorBase::isRedoKey(const juce::KeyPress& key)
{
    const auto mods = key.getModifiers();
    const auto letter =
        juce::CharacterFunctions::toLowerCase(static_cast<juce::juce_wchar>(key.getKeyCode()));
    return mods.isCommandDown() && !mods.isAltDown() &&
           ((letter == 'z' && mods.isShiftDown()) || (letter == 'y' && !mods.isShiftDown()));
}

// Undo and redo keys are reported as handled whether or not there was a step to take; returning
// false lets JUCE offer the key to the parent.
bool EditorBase::keyPressed(const juce::KeyPress& key)
{
    if (isUndoKey(key))
    {
        baseProcessor.undo();
        return true;
    }
    if (isRedoKey(key))
    {
        baseProcessor.redo();
        return true;
    }
    return false;
}

// firstAcceptedAudioFile reports that nothing fits with an empty File, so one suitable file among
// several is enough.
bool EditorBase::isInterestedInFileDrag(const juce::StringArray& files)
{
    if (!onAudioFileDropped)
        return false;
    return firstAcceptedAudioFile(files) != juce::File();
}

// Called for each mouse move, so it repaints only when the outlined area changes.
void EditorBase::fileDragMove(const juce::StringArray&, int x, int y)
{
    const auto area = dropTargetArea ? dropTargetArea({x, y}) : getContentArea();
    if (area != dropHighlight)
    {
        dropHighlight = area;
        repaint();
    }
}

void EditorBase::fileDragExit(const juce::StringArray&)
{
    dropHighlight = {};
    repaint();
}

// JUCE does not send fileDragExit before a drop, so the outline has to be cleared here too. One
// file is passed on, the first accepted; the rest are ignored.
void EditorBase::filesDropped(const juce::StringArray& files, int x, int y)
{
    dropHighlight = {};
    repaint();

    const auto file = firstAcceptedAudioFile(files);
    if (file != juce::File() && onAudioFileDropped)
        onAudioFileDropped(file, {x, y});
}

} // namespace ambient
