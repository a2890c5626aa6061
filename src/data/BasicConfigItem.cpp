/*
 * Reads a row as two strings, Id first, stopping at the first failure.
 */
#include "data/BasicConfigItem.h"

#include "data/TableReader.h"

bool BasicConfigItem::Read(TableReader& r) { return r.ReadString(Id) && r.ReadString(data); }
