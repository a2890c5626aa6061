#pragma once
#include <map>
#include <string>

// Event parameters: text keys to text values. Adding a key twice is refused.
using AnalyticsDict = std::map<std::string, std::string>;

// The map as a flat JSON object of text values, keys and values escaped. Texts that are
// not valid UTF-8 are written with replacement characters rather than dropped.
std::string AnalyticsDictToJson(const AnalyticsDict& dict);
