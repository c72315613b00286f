#pragma once
// The control identifiers the gross-volume sheet and its pages share.
namespace grvid {
constexpr unsigned kName = 2136, kStoryGroup = 2146, kConnect = 2144, kHeight = 2135, kTop = 2134, kBottom = 2139;
constexpr unsigned kSectorR = 1326, kSectorS = 1327, kSectorC = 1328;
constexpr unsigned kProportional = 1329, kFixed = 1317, kAllowance = 1318, kThickness = 1319, kGrid = 1320;
constexpr unsigned kAdd = 1321, kShow = 1208;
constexpr unsigned kDisplayPage = 10009, kPreviewGroup = 12127, kPreviewPlace = 12100;
} // namespace grvid
