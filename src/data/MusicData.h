/*
 * Ties the music row type to the generic ConfigTable by CRTP.
 */
#pragma once
#include "data/ConfigTable.h"
#include "data/MusicDataItem.h"

class MusicData : public ConfigTable<MusicData, MusicDataItem> {};
