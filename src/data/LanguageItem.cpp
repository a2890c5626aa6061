/*
 * Reads a row as four strings in fixed order, stopping at the first failure.
 */
#include "data/LanguageItem.h"

#include "data/TableReader.h"

bool LanguageItem::Read(TableReader& r) {
  return r.ReadString(Id) && r.ReadString(ChineseSimplified) && r.ReadString(English) &&
         r.ReadString(Japanese);
}
