#include "toolkit/VarySlider.h"

#include "toolkit/PropertyKeys.h"

#include <cmath>

namespace vx
{

void VarySlider::refresh()
{
    if (!hasRangeFeatures())
        return;

    const float range = getRange();
    const float live = getLiveOffset != nullptr ? getLiveOffset() : 0.0f;
    const auto& props = getProperties();
    const auto shownRange = static_cast<float>(static_cast<double>(props[keys::vxVaryRange]));
    const auto shownLive = static_cast<float>(static_cast<double>(props[keys::vxVaryLive]));

    if (range == shownRange && live == shownLive)
        return;

    getProperties().set(keys::vxVaryRange, static_cast<double>(range));
    getProperties().set(keys::vxVaryLive, static_cast<double>(live));
    repaint();
}

juce::String VarySlider::rangeText() const
{
    // Round half to even, so 12.5 % reads 12 and 37.5 % reads 38.
    const long percent = hasRangeFeatures() ? std::lrint(100.0 * static_cast<double>(getRange())) : 0L;
    return juce::String::fromUTF8("Vary \xc2\xb1") + juce::String(static_cast<juce::int64>(percent)) + " %";
}

void VarySlider::mouseDown(const juce::MouseEvent& e)
{
    if (e.mods.isAltDown() && hasRangeFeatures() && isEnabled())
    {
        rangeEdit = true;
        startRange = getRange();
        startY = e.position.y;
        if (onRangeEditStart)
            onRangeEditStart();
        repaint();
        return;
    }
    juce::Slider::mouseDown(e);
}

void VarySlider::mouseDrag(const juce::MouseEvent& e)
{
    if (rangeEdit)
    {
        // Always from the press point, so pressing or releasing Shift mid-drag changes the rate
        // without a jump in accumulated error.
        float travel = (startY - e.position.y) / pixelsPerRange;
        if (e.mods.isShiftDown())
            travel *= fineFactor;
        const float r = juce::jlimit(0.0f, maxRange, startRange + travel);
        setRange(r);
        getProperties().set(keys::vxVaryRange, static_cast<double>(r));
        repaintWithParent();
        return;
    }
    if (isEnabled())
        juce::Slider::mouseDrag(e);
}

void VarySlider::mouseUp(const juce::MouseEvent& e)
{
    if (rangeEdit)
    {
        rangeEdit = false;
        if (onRangeEditEnd)
            onRangeEditEnd();
        repaintWithParent();
        return;
    }
    juce::Slider::mouseUp(e);
}

void VarySlider::mouseDoubleClick(const juce::MouseEvent& e)
{
    if (e.mods.isAltDown() && hasRangeFeatures())
    {
        if (onRangeEditStart)
            onRangeEditStart();
        setRange(0.0f);
        getProperties().set(keys::vxVaryRange, 0.0);
        if (onRangeEditEnd)
            onRangeEditEnd();
        repaint();
        return;
    }
    if (isEnabled())
        juce::Slider::mouseDoubleClick(e);
}

void VarySlider::repaintWithParent()
{
    repaint();
    // The knob paints the caption and the range ring around the slider, so it has to follow.
    if (auto* parent = getParentComponent())
        parent->repaint();
}

} // namespace vx
