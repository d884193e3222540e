/*
 * Holds the element names of two windows as compile-time Latin-1 constants, one namespace per
 * window. Code that builds a scene and code that looks an element up share the constant, so both
 * sides use the same string.
 */
#pragma once

#include <QLatin1StringView>

// Each element's name, spelt once: the window's table and the form's references both use
// these, so a misspelt element does not compile.
namespace MainWindowNames {
inline constexpr QLatin1StringView Slider2{"Slider2"};
// The digits do not pair up: WindowControls::describeGauges joins Slider1 with the heading Label2,
// and Slider2 with Label1.
inline constexpr QLatin1StringView Slider1{"Slider1"};
inline constexpr QLatin1StringView B_med{"B_med"};
inline constexpr QLatin1StringView B_food{"B_food"};
inline constexpr QLatin1StringView B_robot{"B_robot"};
inline constexpr QLatin1StringView B_play{"B_play"};
inline constexpr QLatin1StringView B_Go{"B_Go"};
inline constexpr QLatin1StringView Command1{"Command1"};
inline constexpr QLatin1StringView B_Sleep{"B_Sleep"};
inline constexpr QLatin1StringView B_death{"B_death"};
inline constexpr QLatin1StringView Label2{"Label2"};
inline constexpr QLatin1StringView Label1{"Label1"};
inline constexpr QLatin1StringView I6{"I6"};
inline constexpr QLatin1StringView Image5{"Image5"};
inline constexpr QLatin1StringView Image4{"Image4"};
inline constexpr QLatin1StringView Image6{"Image6"};
inline constexpr QLatin1StringView Shape1{"Shape1"};
inline constexpr QLatin1StringView I5{"I5"};
inline constexpr QLatin1StringView Im_sun{"Im_sun"};
inline constexpr QLatin1StringView Im_robot{"Im_robot"};
inline constexpr QLatin1StringView I4{"I4"};
inline constexpr QLatin1StringView Im_food{"Im_food"};
inline constexpr QLatin1StringView Image3{"Image3"};
inline constexpr QLatin1StringView Image2{"Image2"};
inline constexpr QLatin1StringView Line1{"Line1"};
inline constexpr QLatin1StringView Image1{"Image1"};
} // namespace MainWindowNames

namespace FoodMenuNames {
// These four strings also occur in MainWindowNames, so a name identifies an element only within
// its own window's scene. Importing both namespaces into one scope would make Label1 ambiguous.
inline constexpr QLatin1StringView Label1{"Label1"};
inline constexpr QLatin1StringView Image1{"Image1"};
inline constexpr QLatin1StringView Image2{"Image2"};
inline constexpr QLatin1StringView Image3{"Image3"};
} // namespace FoodMenuNames
