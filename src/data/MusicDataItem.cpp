/*
 * Reads one music row in column order, stopping at the first field that fails.
 */
#include "data/MusicDataItem.h"

#include "data/TableReader.h"

bool MusicDataItem::Read(TableReader& r) {
  return r.ReadString(ID) && r.ReadString(Name) && r.ReadInt32(Type) && r.ReadInt32(Default) &&
         r.ReadInt32(Size);
}
