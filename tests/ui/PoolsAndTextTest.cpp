/*
 * Covers the parts panels are built from: the pool that recycles list items, the text element that
 * picks number fonts, and the catalogue of sprites and fonts. A pool item travels from GetItem to
 * Recycle and back, and after Clear it is destroyed instead of kept. The last test removes
 * catalogue entries before booting the interface, to show that a failed lookup costs an icon or a
 * font but not the function behind it.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "data/GameData.h"
#include "platform/canvas/Image.h"
#include "platform/resources/Resources.h"
#include "ui/AbstractUISimplePoolObj.h"
#include "ui/AtlasManager.h"
#include "ui/UISimplePool.h"
#include "ui/UIText.h"
#include "ui/panels/UISetGroup.h"
#include "ui/panels/UIStartPanel.h"

namespace rw::test {
namespace {

// Counts how often the pool readies it; Done hands it back through Recycle.
struct Row : AbstractUISimplePoolObj {
  int readied = 0;
  void GetReady() override { ++readied; }
  void Done() { Recycle(); }
};

class PoolsAndTextTest : public UiFixture {};

TEST_F(PoolsAndTextTest, TheSimplePoolReusesIdleItemsAndAClearedPoolTrimsThem) {
  GameObject* list = world().CreateGameObject("List");
  GameObject* tpl = world().CreateGameObject("RowTemplate");
  // The pool copies tpl and places the copies under the list.
  UISimplePool pool(tpl, list->transform());
  EXPECT_FALSE(tpl->activeSelf()) << "the template itself is switched off";

  Row* a = pool.GetItem<Row>();
  Row* b = pool.GetItem<Row>();
  ASSERT_TRUE(a && b);
  EXPECT_NE(a, b);
  EXPECT_EQ(a->transform()->parent(), list->transform());
  EXPECT_TRUE(a->gameObject()->activeSelf());
  a->Done();
  EXPECT_FALSE(a->gameObject()->activeSelf());
  EXPECT_EQ(pool.GetItem<Row>(), a) << "the idle item comes back";
  // Readied on the first GetItem and again on reuse.
  EXPECT_EQ(a->readied, 2);

  // Leaves a idle and b in use, so Clear meets both kinds.
  a->Done();
  // Taken as Refs because the raw pointers cannot tell whether the objects still exist.
  Ref<GameObject> idle = a->gameObject();
  Ref<GameObject> out = b->gameObject();
  pool.Clear();
  Step(1);
  EXPECT_FALSE(idle) << "idle items are destroyed";
  EXPECT_TRUE(out) << "items in use stay until they come back";
  // Coming back to a cleared pool, b is destroyed rather than kept for reuse.
  b->Done();
  Step(1);
  EXPECT_FALSE(out);
  EXPECT_EQ(pool.GetItem<Row>(), nullptr) << "a cleared pool makes nothing";
}

TEST_F(PoolsAndTextTest, TextElementsTurnBackslashNIntoLinesAndPickTheNumberFonts) {
  GameObject* go = world().CreateGameObject("Label");
  auto* t = go->AddComponent<UIText>();
  // The source text holds a backslash followed by the letter n, two characters, which become one
  // line break.
  t->SetNumText(std::string("TAP\\nTO START"));
  EXPECT_EQ(t->text(), "TAP\nTO START");
  // The flag picks the font: false gives number_02, true gives Avenir.
  t->SetNumText(360, false);
  EXPECT_EQ(t->text(), "360");
  EXPECT_EQ(t->font(), AtlasManager::GetFont("number_02"));
  t->SetNumText(12, true);
  EXPECT_EQ(t->font(), AtlasManager::GetFont("Avenir"));
  t->SetEmpty();
  EXPECT_EQ(t->text(), "");
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

TEST_F(PoolsAndTextTest, TheCatalogueHoldsTheInterfaceSpritesAndFonts) {
  for (const char* name : {"icon_sound", "icon_nosound", "icon_shock", "icon_noshock", "perfect_en", "coin", "logo"})
    EXPECT_NE(AtlasManager::GetAtlasSprite(name), nullptr) << name;
  for (const char* name : {"Avenir", "number_02"}) EXPECT_NE(AtlasManager::GetFont(name), nullptr) << name;
  ASSERT_FALSE(AtlasManager::allAtlas.empty());
  const SpriteInfo* coin = AtlasManager::GetSprite("coin", "main");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->CurRect.width, 0) << "no layout text: zero rectangle";
  EXPECT_EQ(log().Count(LogLevel::Error), 0);
}

// Missing pieces are logged with the catalogue's own lines and the panels go on working.
TEST_F(PoolsAndTextTest, MissingSpritesAndFontsAreLoggedAndThePanelStillWorks) {
  // Erased before BootUi so that the panels start with the gaps already there.
  AtlasManager::allprites.erase("icon_nosound");
  AtlasManager::allFonts.erase("number_02");
  UIManager* ui = BootUi();
  auto* set = dynamic_cast<UIStartPanel*>(ui->GetPanelTrans(UIPanelEnum::UIStartPanel))->setGroup.get();
  // Sound is on at first, so this click turns it off and asks for the erased icon.
  set->OnClickSound(set->soundGo.get());
  EXPECT_EQ(log().Count(LogLevel::Error, "can not get atlas sprite = icon_nosound"), 1);
  EXPECT_FALSE(GameData::IsSound()) << "the switch still works";
  EXPECT_EQ(set->soundGo->GetComponent<Image>()->sprite(), nullptr) << "the icon is left empty";
  // Switching back needs icon_sound, which is still in the catalogue, so the empty icon recovers.
  set->OnClickSound(set->soundGo.get());
  EXPECT_EQ(set->soundGo->GetComponent<Image>()->sprite()->name, "icon_sound");

  GameObject* go = world().CreateGameObject("Label");
  auto* t = go->AddComponent<UIText>();
  // Remembered because a failed font lookup must leave this one in place.
  auto before = t->font();
  t->SetNumText(7, false);
  EXPECT_EQ(log().Count(LogLevel::Error, "can not get font = number_02"), 1);
  EXPECT_EQ(t->font(), before) << "keeps its font";
  EXPECT_EQ(t->text(), "7");
  // The sprite exists, but the named atlas does not; the result is null and the log names both.
  EXPECT_EQ(AtlasManager::GetSprite("coin", "nope"), nullptr);
  EXPECT_EQ(log().Count(LogLevel::Error, "can not get sprite = coin in atlas = nope"), 1);
}

}  // namespace
}  // namespace rw::test
