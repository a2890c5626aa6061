/*
 * Numbers the languages from 0 to 7 without gaps.
 */
#pragma once

enum class LanguageType {
  Chinese = 0,
  SimpleChinese = 1,
  ChineseTraditional = 2,
  English = 3,
  Russian = 4,
  Portuguese = 5,
  Vietnamese = 6,
  Japanese = 7,
};
