#pragma once
// The ids of the menu items that open the calendar and data wizards.

namespace command {
inline constexpr int kCalendarWizard = 10401;  // Data/Graphics/Calendar
inline constexpr int kDataZoltFormatWizard = 10402;  // Data/Graphics/Data (ZOLT Format)
inline constexpr int kDataOtherFormatsWizard = 10403;  // Data/Graphics/Data (Other Formats)
}  // namespace command
