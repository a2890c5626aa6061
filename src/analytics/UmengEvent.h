/*
 * Holds event names as compile-time strings, so all users of a constant send the same spelling.
 * The value, not the identifier, is what a service receives as the event id; HeaderedAnalytics
 * also uses it as the payload key for a label or number. Changing a value therefore makes later
 * events arrive under a new name, while renaming an identifier changes nothing outside the code.
 * The constants are plain C strings, so compare their content, not their pointers.
 */
#pragma once

namespace Vsdk::Analytics {

// The shared analytics event names. Each value is its own name, except
// funnel_loading, the first-launch marker.
struct UmengEvent {
  static constexpr const char* Banner_R = "Banner_R";
  static constexpr const char* Banner_S = "Banner_S";
  static constexpr const char* Banner_Load_Fail = "Banner_Load_Fail";
  static constexpr const char* Banner_Reflash_Fail = "Banner_Reflash_Fail";
  static constexpr const char* Banner_click_first = "Banner_click_first";
  static constexpr const char* Banner_click_game = "Banner_click_game";
  static constexpr const char* Banner_click_victory = "Banner_click_victory";
  static constexpr const char* Banner_click_fail = "Banner_click_fail";
  static constexpr const char* Banner_click_skin = "Banner_click_skin";
  // This value is also the start of Insert_R_level_2, so only a comparison of the whole string
  // tells the two apart.
  static constexpr const char* Insert_R_level = "Insert_R_level";
  // Ends in an underscore and forms the first five characters of the other DV_R_ names: with "key"
  // appended it gives "DV_R_key". As a const char* it must become a std::string before text can be
  // added with +.
  static constexpr const char* DV_R_ = "DV_R_";
  static constexpr const char* Inter_Timer_Space = "Inter_Timer_Space";
  // The spelling is data: four values here contain "Sucess", while Loading_success has a double c.
  // A search for one spelling misses the other.
  static constexpr const char* Inter_Load_Sucess = "Inter_Load_Sucess";
  static constexpr const char* Inter_Load_Failed = "Inter_Load_Failed";
  // Begins with the whole of Inter_Load_Failed, so a prefix test for the shorter name also catches
  // this one.
  static constexpr const char* Inter_Load_Failed_After_Request = "Inter_Load_Failed_After_Request";
  static constexpr const char* Inter_Show_Start = "Inter_Show_Start";
  static constexpr const char* Insert_S_level = "Insert_S_level";
  static constexpr const char* Inter_Show_Sucess = "Inter_Show_Sucess";
  static constexpr const char* Inter_ShowVideo_Sucess = "Inter_ShowVideo_Sucess";
  static constexpr const char* Insert_C_level = "Insert_C_level";
  static constexpr const char* Insert_F_level = "Insert_F_level";
  static constexpr const char* Insert_R_level_2 = "Insert_R_level_2";
  // The full DV names follow one pattern: DV_, one of the letters R, S, C or F, then a suffix.
  // Each of the six suffixes (Vclaim, skip, key, Cretry, vgold, all) has all four letters, so a
  // new suffix in this pattern takes four constants.
  static constexpr const char* DV_R_Vclaim = "DV_R_Vclaim";
  static constexpr const char* DV_S_Vclaim = "DV_S_Vclaim";
  static constexpr const char* DV_C_Vclaim = "DV_C_Vclaim";
  static constexpr const char* DV_F_Vclaim = "DV_F_Vclaim";
  static constexpr const char* DV_R_skip = "DV_R_skip";
  static constexpr const char* DV_S_skip = "DV_S_skip";
  static constexpr const char* DV_C_skip = "DV_C_skip";
  static constexpr const char* DV_F_skip = "DV_F_skip";
  static constexpr const char* DV_R_key = "DV_R_key";
  static constexpr const char* DV_S_key = "DV_S_key";
  static constexpr const char* DV_C_key = "DV_C_key";
  static constexpr const char* DV_F_key = "DV_F_key";
  static constexpr const char* DV_R_Cretry = "DV_R_Cretry";
  static constexpr const char* DV_S_Cretry = "DV_S_Cretry";
  static constexpr const char* DV_C_Cretry = "DV_C_Cretry";
  static constexpr const char* DV_F_Cretry = "DV_F_Cretry";
  static constexpr const char* DV_R_vgold = "DV_R_vgold";
  static constexpr const char* DV_S_vgold = "DV_S_vgold";
  static constexpr const char* DV_C_vgold = "DV_C_vgold";
  static constexpr const char* DV_F_vgold = "DV_F_vgold";
  static constexpr const char* Video_Load_Sucess = "Video_Load_Sucess";
  static constexpr const char* Video_Load_Failed = "Video_Load_Failed";
  static constexpr const char* DV_R_all = "DV_R_all";
  static constexpr const char* DV_S_all = "DV_S_all";
  static constexpr const char* DV_C_all = "DV_C_all";
  static constexpr const char* DV_F_all = "DV_F_all";
  // Ads_total and Ads_total2 are two separate event names, as are network and network2 below;
  // sending one does not send the other.
  static constexpr const char* Ads_total = "Ads_total";
  static constexpr const char* Ads_total2 = "Ads_total2";
  static constexpr const char* App_start = "App_start";
  static constexpr const char* Loading_success = "Loading_success";
  static constexpr const char* Loading_time = "Loading_time";
  static constexpr const char* network = "network";
  static constexpr const char* network2 = "network2";
  // Search recorded events for "first_launch"; the identifier funnel_loading never appears as a
  // value.
  static constexpr const char* funnel_loading = "first_launch";
  static constexpr const char* funnel_start = "funnel_start";
  // The guide names come in two sets, told apart by the digit after "guide": funnel_guide_shake
  // and funnel_guide2_shake. The victory and claim names carry their number at the end instead, as
  // in funnel_victory1 and funnel_victory2.
  static constexpr const char* funnel_guide_addcolor = "funnel_guide_addcolor";
  static constexpr const char* funnel_guide_addbase = "funnel_guide_addbase";
  static constexpr const char* funnel_guide_complete = "funnel_guide_complete";
  static constexpr const char* funnel_guide_shake = "funnel_guide_shake";
  static constexpr const char* funnel_victory1 = "funnel_victory1";
  static constexpr const char* funnel_claim1 = "funnel_claim1";
  static constexpr const char* funnel_guide2_addcolor1 = "funnel_guide2_addcolor1";
  static constexpr const char* funnel_guide2_addcolor2 = "funnel_guide2_addcolor2";
  static constexpr const char* funnel_guide2_complete = "funnel_guide2_complete";
  static constexpr const char* funnel_guide2_shake = "funnel_guide2_shake";
  static constexpr const char* funnel_victory2 = "funnel_victory2";
  static constexpr const char* funnel_claim2 = "funnel_claim2";
  static constexpr const char* skin_enter = "skin_enter";
  static constexpr const char* skin_unlock = "skin_unlock";
  static constexpr const char* lottery_enter = "lottery_enter";
  static constexpr const char* lottery_exit = "lottery_exit";
  // This text also occurs inside "challenge_level_start", so a substring search finds both. The
  // endings differ too: this set has level_victor where the challenge set has
  // challenge_level_complete.
  static constexpr const char* level_start = "level_start";
  static constexpr const char* level_victor = "level_victor";
  static constexpr const char* level_fail = "level_fail";
  static constexpr const char* level_resurgence = "level_resurgence";
  static constexpr const char* gold_get = "gold_get";
  static constexpr const char* gold_cost = "gold_cost";
  static constexpr const char* rolePower_get = "rolePower_get";
  static constexpr const char* roleAward_get = "roleAward_get";
  static constexpr const char* challenge_level_start = "challenge_level_start";
  static constexpr const char* challenge_level_complete = "challenge_level_complete";
  static constexpr const char* challenge_level_fail = "challenge_level_fail";
  // Short, general names like this one can clash with a payload key. HeaderedAnalytics puts a
  // label under the event's own name, so if the header already held "channel", the event with a
  // label would not be sent.
  static constexpr const char* channel = "channel";
  static constexpr const char* lv_count = "lv_count";
  static constexpr const char* total_time = "total_time";
  static constexpr const char* top_color = "top_color";
};

}  // namespace Vsdk::Analytics
