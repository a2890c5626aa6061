#pragma once
#include "data/Language.h"
#include "data/TableMgr.h"

// Localised strings by id; the caller picks the column of its language.
class LanguageMgr : public TableMgr<Language> {
 public:
  static constexpr const char* tableName = "Language";
};
