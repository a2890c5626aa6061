/*
 * Joins the shared table parsing and lookup to BasicConfigItem rows, adding nothing itself.
 */
#pragma once
#include "data/ConfigTable.h"
#include "data/BasicConfigItem.h"

class BasicConfig : public ConfigTable<BasicConfig, BasicConfigItem> {};
