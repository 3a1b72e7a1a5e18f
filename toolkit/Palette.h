/*
 * Defines the colours as 0xAARRGGBB constants that painters and the look-and-feel read directly.
 * Being inline, each is one object shared by the whole module, however many files include the
 * header. All of them are opaque; a painter that needs translucency derives it at the point of use
 * with withAlpha, which returns a new colour and leaves the constant unchanged.
 */
#pragma once

// The named colours of the editor. Several share a value on purpose: each drawing role uses its
// own name, so one role can be retuned without touching the others.

#include <juce_graphics/juce_graphics.h>

namespace vx::colours
{

// The look-and-feel writes this value out as a literal for its scheme and for window backgrounds,
// so a new value has to be entered there too.
inline const juce::Colour background{0xFF0C0D10};
inline const juce::Colour surface{0xFF17181C};
inline const juce::Colour control{0xFF24252B};
// The bar slider fills its empty part with this on dark areas and with well elsewhere.
inline const juce::Colour controlOnDark{0xFF24252B};
inline const juce::Colour well{0xFF0F1013};

inline const juce::Colour outline{0xFF2D2E33};
inline const juce::Colour buttonOutline{0xFF3A3A3D};
inline const juce::Colour hoverOutline{0xFF6A5D50};
inline const juce::Colour thumbOutline{0xFF55504A};
inline const juce::Colour switchOutline{0xFF3E3D3C};

inline const juce::Colour track{0xFF2A2B31};
inline const juce::Colour trackFill{0xFF363840};

inline const juce::Colour accent{0xFFE6A56E};
// The accent the look-and-feel uses for slider fills, switched-on buttons, ticks and focused
// outlines; accent is lighter and accentDeep darker.
inline const juce::Colour accentStrong{0xFFC9783F};
inline const juce::Colour accentDeep{0xFFB0602C};

inline const juce::Colour text{0xFFF3E7D8};
inline const juce::Colour textOnDark{0xFFF3E7D8};
inline const juce::Colour caption{0xFFD0BFA6};
inline const juce::Colour textDim{0xFFA09689};
inline const juce::Colour helpText{0xFFA29684};
inline const juce::Colour sectionTitle{0xFFCBB89F};
inline const juce::Colour valueText{0xFFEBD9C3};
inline const juce::Colour disabled{0xFF6D665E};

inline const juce::Colour pointer{0xFFECCFA6};
inline const juce::Colour arc{0xFFD4874B};
inline const juce::Colour vary{0xFF8FB88D};
inline const juce::Colour brandMark{0xFFD9A679};

// Also serves as the highlighted fill of the base colour scheme.
inline const juce::Colour selectionFill{0xFF1D1E23};
inline const juce::Colour popupBackground{0xFF18191D};
inline const juce::Colour tooltipBackground{0xFF131418};
inline const juce::Colour tooltipOutline{0xFF0B0C0F};
inline const juce::Colour monitorBackground{0xFF0D1013};

// Vertical gradients, top colour first.
inline const juce::Colour panelTop{0xFF1D1C1F};
inline const juce::Colour panelBottom{0xFF151417};
inline const juce::Colour buttonTop{0xFF2A2B31};
inline const juce::Colour buttonBottom{0xFF1C1D22};
// The pressed gradient runs from dark to light, the reverse of the normal one, which makes the
// button look sunk. Its bottom equals buttonBottom, so a press changes the upper part most.
inline const juce::Colour buttonPressedTop{0xFF15161A};
inline const juce::Colour buttonPressedBottom{0xFF1C1D22};
inline const juce::Colour listTop{0xFF24252B};
inline const juce::Colour listBottom{0xFF18191D};
inline const juce::Colour listPressedTop{0xFF131417};
inline const juce::Colour listPressedBottom{0xFF1A1B1F};
inline const juce::Colour pillTop{0xFF2A2B31};
inline const juce::Colour pillBottom{0xFF1A1B20};
inline const juce::Colour pillPressedTop{0xFF141519};
inline const juce::Colour pillPressedBottom{0xFF1D1E22};
// Darker at the top, like the pressed gradients, so the readout looks recessed; the active pair is
// warmer and has its lighter end at the top.
inline const juce::Colour readoutTop{0xFF0C0D10};
inline const juce::Colour readoutBottom{0xFF131418};
inline const juce::Colour readoutActiveTop{0xFF2A1D14};
inline const juce::Colour readoutActiveBottom{0xFF1C1510};

// The drawn knob body: rim and face gradients; the face colours also shade slider and switch thumbs.
inline const juce::Colour capRimLight{0xFF4A4A4F};
inline const juce::Colour capRimDark{0xFF131417};
inline const juce::Colour capFaceLight{0xFF2B2C31};
inline const juce::Colour capFaceMid{0xFF1C1D21};
inline const juce::Colour capFaceDark{0xFF111215};

// Shadow, ink and shade are solid black and need an alpha for soft effects: the slider thumb's
// shadow uses 180 of 255, its track edge uses ink at 64.
inline const juce::Colour shadow{0xFF000000};
inline const juce::Colour ink{0xFF000000};
inline const juce::Colour shade{0xFF000000};
inline const juce::Colour white{0xFFFFFFFF};

// Group colours (see groupColour); the third group shares the vary green.
inline const juce::Colour groupLavender{0xFFA596D6};
inline const juce::Colour groupTeal{0xFF79A8B8};
inline const juce::Colour groupAmber{0xFFEAA964};
inline const juce::Colour groupRose{0xFFDC8A88};
inline const juce::Colour groupSand{0xFFD2C08A};

} // namespace vx::colours
