/*
 * Joins the shared table parsing and lookup to LanguageItem rows, adding nothing itself.
 */
#pragma once
#include "data/ConfigTable.h"
#include "data/LanguageItem.h"

class Language : public ConfigTable<Language, LanguageItem> {};
