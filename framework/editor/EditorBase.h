#pragma once

// The window every effect of the framework shows: backdrop, dark header with the preset and random
// bars, help bar along the bottom, and the scaling of all of it with the window size. Subclasses
// fill the content area between header and help bar through layoutContent and paintContent.
// Layout-driven editors switch it to layout mode with initialiseLayout once all their components
// exist.

#include "framework/editor/PresetBar.h"
#include "framework/editor/RandomBar.h"
#include "framework/editor/ResizeGrip.h"
#include "framework/processor/BaseProcessor.h"
#include "toolkit/AmbientLookAndFeel.h"
#include "toolkit/HelpBar.h"
#include "toolkit/StaticBackdrop.h"
#include "toolkit/layout/LayoutResult.h"
#include "toolkit/layout/SectionDice.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace ambient
{

class EditorBase : public juce::AudioProcessorEditor,
                   public juce::FileDragAndDropTarget,
                   public vx::StaticBackdrop
{
public:
    explicit EditorBase(BaseProcessor& processor);
    ~EditorBase() override;

    // Called when an audio file is dropped on the editor; while it is empty, drags are declined.
    std::function<void(const juce::File&, juce::Point<int>)> onAudioFileDropped;
    // The area to outline while a file drag hovers at a point; the content area when empty.
    std::function<juce::Rectangle<int>(juce::Point<int>)> dropTargetArea;

    // Switches to the compact header, section dice and the layout's own size (times the scale the user
    // last chose, which every later resize updates). Call once, at the end of a layout-driven
    // editor's construction; the layout must outlive the editor.
    void initialiseLayout(const vx::layout::Result& layout);

    juce::Rectangle<int> getContentArea() const;
    float getScale() const;
    bool isLayoutMode() const { return layoutMode; }
    int getDesignWidth() const { return designWidth; }
    int getDesignHeight() const { return designHeight; }
    juce::Rectangle<int> getDropHighlight() const { return dropHighlight; }

    static constexpr int tooltipDelayMs = 700;

    PresetBar& getPresetBar() { return presetBar; }
    RandomBar& getRandomBar() { return randomBar; }
    vx::HelpBar& getHelpBar() { return helpBar; }
    juce::TooltipWindow& getTooltipWindow() { return tooltipWindow; }
    juce::TextButton& getAdvancedButton() { return advancedButton; }
    const vx::SectionDice& getSectionDice() const { return sectionDice; }

    const ResizeGrip& getResizeGrip() const { return resizeGrip; }

    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

    // Ctrl+Z undoes, Ctrl+Shift+Z and Ctrl+Y redo, as the undo and redo buttons do, while the editor
    // or a control in it has the keyboard focus. Every other key goes on to the host.
    bool keyPressed(const juce::KeyPress& key) override;
    static bool isUndoKey(const juce::KeyPress& key);
    static bool isRedoKey(const juce::KeyPress& key);

    void paintBackdropBehind(juce::Graphics& g, const juce::Component& child) override;
    int backdropVersion() const override { return staticLayersVersion; }

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragMove(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

protected:
    // Places the subclass's components inside the content area; called at the end of every resize.
    virtual void layoutContent(juce::Rectangle<int> contentArea) = 0;
    // Paints behind the subclass's components; called at the end of paint. What it draws is kept in
    // a picture with the backdrop and header until the size changes or the subclass calls
    // invalidateStaticLayers.
    virtual void paintContent(juce::Graphics& g, juce::Rectangle<int> contentArea);
    void invalidateStaticLayers();

    BaseProcessor& baseProcessor;
    LookAndFeel lookAndFeel;
    PresetBar presetBar;
    RandomBar randomBar;
    juce::TextButton advancedButton{"Advanced"};
    vx::HelpBar helpBar;
    // One for the whole editor, inside it (a plug-in's window keeps its pop-ups inside); drawn by
    // the editor's look. Only controls whose meaning is not written on them carry tooltips.
    juce::TooltipWindow tooltipWindow{this, tooltipDelayMs};
    int designWidth = 800;
    int designHeight = 500;
    bool layoutMode = false;
    bool rememberSize = false;
    // Hosts pass their windows through sizes nobody chose (an LV2 host gives its view 10 x 10
    // before the real size; windows shrink while they close), so a size is remembered only once it
    // has held on screen for a moment.
    static constexpr int sizeSettleMs = 400;
    struct SizeSettleTimer : juce::Timer
    {
        std::function<void()> onSettled;
        void timerCallback() override
        {
            stopTimer();
            onSettled();
        }
    } sizeSettleTimer;
    juce::Rectangle<int> dropHighlight;
    vx::SectionDice sectionDice;
    ResizeGrip resizeGrip{*this, getConstrainer()};
    // Backdrop, darkening, frame, header and content decorations at the window's pixel size. The
    // animated monitor and the knobs are not opaque, so every frame of theirs repaints the editor
    // behind them: a blit of this instead of the whole stack.
    juce::Image staticLayers;
    int staticLayersVersion = 0;

private:
    // The static layers at this physical pixel scale, painted when missing or of another size.
    const juce::Image& staticLayersAt(float pixelScale);
    void paintStaticLayers(juce::Graphics& g);
    void layOutClassicHeader(float scale);
    void layOutLayoutHeader(float scale);
    void placeSectionDice(float scale);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorBase)
};

} // namespace ambient
