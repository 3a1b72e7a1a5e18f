// Section panels and group title strips.

#include "Gallery.h"

#include "toolkit/Decorations.h"
#include "toolkit/Fonts.h"
#include "toolkit/GroupColours.h"

namespace
{
constexpr float stripRadius = 4.0f;

// renderSheet calls this once, before board.finish() and both snapshots, so one build serves the
// images at scale 1 and scale 2.
void buildPanelSheet(gallery::Board& board)
{
    board.heading("Section panels");
    board.paintCell(
        300, 150, "with shadow",
        [](juce::Graphics& g, juce::Rectangle<float> area)
        { vx::drawSectionPanel(g, area.reduced(10.0f), 1.0f, true); },
        true);
    board.paintCell(
        300, 150, "without shadow",
        [](juce::Graphics& g, juce::Rectangle<float> area)
        { vx::drawSectionPanel(g, area.reduced(10.0f), 1.0f, false); },
        true);
    board.paintCell(
        300, 150, "with group strips",
        [](juce::Graphics& g, juce::Rectangle<float> area)
        {
            const auto panel = area.reduced(10.0f);
            vx::drawSectionPanel(g, panel, 1.0f, true);
            const auto font = vx::sectionTitleFont(12.0f);
            // The 36 is three gaps of 12: left edge, between the strips, right edge. In an area
            // 300 wide the panel is 280 and w is 122, so the strips span 12 to 134 and 146 to 268.
            const float w = (panel.getWidth() - 36.0f) / 2.0f;
            vx::drawGroupTitleStrip(g, {panel.getX() + 12.0f, panel.getY() + 14.0f, w, 18.0f}, stripRadius,
                                    vx::groupColour(0), true, "GRAIN", font, 1.0f);
            vx::drawGroupTitleStrip(g, {panel.getX() + 24.0f + w, panel.getY() + 14.0f, w, 18.0f},
                                    stripRadius, vx::groupColour(1), false, "PITCH", font, 1.0f);
        },
        true);

    board.heading("Group title strips, active and not");
    // Indexed by group, so the order must follow the groupColour indices and the loop bound must
    // match the number of entries.
    const char* names[]{"GRAIN", "PITCH", "SPACE", "TIME", "VOID", "OUTPUT"};
    for (int group = 0; group < 6; ++group)
        for (const bool active : {true, false})
            board.paintCell(120, 18, juce::String(group) + (active ? " active" : " inactive"),
                            [group, active, name = juce::String(names[group])](juce::Graphics& g,
                                                                               juce::Rectangle<float> area)
                            {
                                // group, active and name are captured by value because the loop
                                // variables change or end before the next cell is added.
                                vx::drawGroupTitleStrip(g, area, stripRadius, vx::groupColour(group), active,
                                                        name, vx::sectionTitleFont(12.0f), 1.0f);
                            });

    board.heading("Strips at unit 1.5");
    // Size, radius and font are the 120 by 18 strip's values times 1.5, so both sizes should show
    // the same proportions.
    board.paintCell(180, 27, "active",
                    [](juce::Graphics& g, juce::Rectangle<float> area)
                    {
                        vx::drawGroupTitleStrip(g, area, 6.0f, vx::groupColour(3), true, "TIME",
                                                vx::sectionTitleFont(18.0f), 1.5f);
                    });
    board.paintCell(180, 27, "inactive",
                    [](juce::Graphics& g, juce::Rectangle<float> area)
                    {
                        vx::drawGroupTitleStrip(g, area, 6.0f, vx::groupColour(3), false, "TIME",
                                                vx::sectionTitleFont(18.0f), 1.5f);
                    });
}

const gallery::RegisterSheet panels{"panels", &buildPanelSheet};
} // namespace
