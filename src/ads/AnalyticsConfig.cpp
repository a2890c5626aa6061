/*
 * A static table of event names indexed by stage number, so the order inside each list matters;
 * placements left out have no names here.
 */
#include "ads/AnalyticsConfig.h"

const std::map<AdsPosType, std::vector<std::string>> AnalyticsConfig::AnalyticsEvts = {
    {AdsPosType::InterstitialLevel, {"Insert_R_level", "Insert_S_level", "Insert_C_level", "Insert_F_level"}},
    {AdsPosType::VideoNext, {"DV_R_skip", "DV_S_skip", "DV_C_skip", "DV_F_skip"}},
    {AdsPosType::All, {"DV_R_all", "DV_S_all", "DV_C_all", "DV_F_all"}},
};
