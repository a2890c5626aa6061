/*
 * Gives raisers and listeners one shared set of keys for EventManager, which finds listeners by
 * the exact text of the name. A raise and a registration meet only if both pass the same string,
 * so use the constants and not typed literals. Each value here is distinct, so no two constants
 * reach the same listeners.
 */
#pragma once

// Names of the event bus. The strings are what travels; they are case-sensitive.
struct Events {
  // The text can't be derived from the constant's name: this one starts in lower case but keeps
  // the capital in Coin, while the money event below is lower case throughout. A literal such as
  // "event_refresh_coin" would reach no listener registered under this constant.
  static constexpr const char* Event_Refresh_Coin = "event_refresh_Coin";
  static constexpr const char* Event_Refresh_PoolCoin = "event_refresh_PoolCoin";
  static constexpr const char* Event_Refresh_Money = "event_refresh_money";
  // This value and the next two match their constant names letter for letter, capital E included;
  // the other values here start with a small e.
  static constexpr const char* Event_Refresh_Level = "Event_Refresh_Level";
  static constexpr const char* Event_Refresh_RedPacket_Queue = "Event_Refresh_RedPacket_Queue";
  static constexpr const char* Event_Receive_Online_Coin = "Event_Receive_Online_Coin";
  static constexpr const char* Event_AskAdsReady = "event_askadsready";
  static constexpr const char* Event_AdsReady_Result = "event_adsready_result";
  static constexpr const char* Event_Loading_Show = "event_loading_show";
  static constexpr const char* Event_AdsVideo_End = "event_adsvideo_end";
  static constexpr const char* Event_AdsVideo_Close = "event_adsvideo_close";
  static constexpr const char* Event_Ads_Show = "event_ads_show";
  // The value is spelled with a single c in the middle, and that spelling is the key. Code outside
  // C++ that uses the text must match it.
  static constexpr const char* Event_AdsLoad_Sucess = "event_adsload_sucess";
  static constexpr const char* Event_AdsShow_Result = "event_adsshow_result";
  static constexpr const char* Event_AdsShow_Banner = "event_adsshow_banner";
  // A different key from Event_Refresh_Coin: a listener to one isn't called for the other.
  static constexpr const char* Event_Update_Coin = "event_update_Coin";
  static constexpr const char* Event_Update_Keys = "event_update_Keys";
  static constexpr const char* Event_ShakeCamera = "event_shakecamera";
  static constexpr const char* Event_Guide = "event_Guide";
  static constexpr const char* Event_Game_Pause = "event_game_pause";
  static constexpr const char* Event_Bgm_Sound = "event_bgm_sound";
  static constexpr const char* Event_Video_Show = "event_video_show";
  static constexpr const char* Event_Inter_Show = "event_inter_show";
  static constexpr const char* Event_Inter_Close = "event_inter_close";
  static constexpr const char* Event_Check_Complete = "event_check_complete";
  static constexpr const char* Event_Update_Time = "event_update_time";
  static constexpr const char* Event_Update_LevelSlider = "event_update_levelslider";
  static constexpr const char* Event_Go_Next = "event_go_next";
  static constexpr const char* Event_Start_Guide = "event_start_guide";
  static constexpr const char* Event_Update_AnsterTime = "event_update_anstertime";
  static constexpr const char* Event_Update_AnsterInfo = "event_update_ansterinfo";
  static constexpr const char* Event_Update_Point = "event_update_point";
  static constexpr const char* Event_ActiveKeyBoard = "event_activekeyboard";
  static constexpr const char* Event_Input_Result = "event_input_result";
  static constexpr const char* Event_InputChange = "event_inputchange";
  static constexpr const char* Event_ClickOk = "event_clickok";
  static constexpr const char* Event_Start_PlayRole = "event_start_playrole";
};
