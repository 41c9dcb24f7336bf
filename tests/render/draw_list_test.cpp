#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "backends/headless/headless_backend.hpp"
#include "backends/render/draw_list.hpp"
#include "board/grid_holder.hpp"
#include "board/tile.hpp"
#include "engine/animator.hpp"
#include "engine/clip_rect.hpp"
#include "engine/draw_order.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/memory_preference_store.hpp"
#include "engine/particle_effect.hpp"
#include "engine/text.hpp"
#include "engine/tween.hpp"
#include "engine/world.hpp"
#include "support/boards.hpp"
#include "support/game_harness.hpp"

namespace {

// A canvas with a tile (an image and a label) and two effects, as the board draws them.
struct Scene {
  engine::MemoryPreferenceStore prefs;
  backends::HeadlessBackend backend;
  engine::World world{backend.MakeServices(&prefs)};
  engine::GameObject* tile = nullptr;
  engine::Image* face = nullptr;
  engine::Text* label = nullptr;
  engine::ParticleEffect* glow = nullptr;
  engine::ParticleEffect* burst = nullptr;

  Scene() {
    engine::GameObject& canvas = world.CreateObject("Canvas");
    canvas.size = {1080.0f, 1920.0f};
    canvas.AddComponent<engine::Image>().color = engine::Color::FromRgb(0x1b1f3b);
    tile = &world.CreateObject("Tile", &canvas);
    tile->size = {160.0f, 160.0f};
    face = &tile->AddComponent<engine::Image>();
    face->cornerRadius = 28.0f;
    engine::GameObject& text = world.CreateObject("Text", tile);
    label = &text.AddComponent<engine::Text>("8");
    glow = &Effect(*tile, engine::ParticleEffect::Kind::Glow, 0.0);
    burst = &Effect(*tile, engine::ParticleEffect::Kind::Burst, 1.0);
    Step();
  }

  engine::ParticleEffect& Effect(engine::GameObject& parent, engine::ParticleEffect::Kind kind, double playTime) {
    engine::GameObject& object = world.CreateObject("Effect", &parent);
    auto& effect = object.AddComponent<engine::ParticleEffect>();
    effect.kind = kind;
    effect.playTime = playTime;
    return effect;
  }

  void Step() { world.Frame(engine::kTicksPerFrame60); }

  backends::DrawList Look() {
    backends::DrawList list;
    list.Build(world);
    return list;
  }
};

struct SignatureCase {
  const char* name;
  std::function<void(Scene&)> before;  // sets the scene up before the first look
  std::function<void(Scene&)> change;  // then, before the frame between the two looks
  bool changes;
  std::optional<backends::DrawItem::Kind> drawn = std::nullopt;  // an item the first look holds
};

void PrintTo(const SignatureCase& c, std::ostream* out) {
  *out << c.name << (c.changes ? " (changes the list)" : " (leaves the list)");
}

class DrawListSignature : public ::testing::TestWithParam<SignatureCase> {};

TEST_P(DrawListSignature, FollowsWhatShowsAndOnlyThat) {
  const SignatureCase& c = GetParam();
  Scene scene;
  if (c.before) c.before(scene);
  scene.Step();
  const backends::DrawList first = scene.Look();
  if (c.drawn) {
    EXPECT_TRUE(std::any_of(first.Items().begin(), first.Items().end(),
                            [&](const backends::DrawItem& item) { return item.kind == *c.drawn; }));
  }
  if (c.change) c.change(scene);
  scene.Step();
  EXPECT_EQ(scene.Look().Signature() != first.Signature(), c.changes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListSignature,
    ::testing::Values(
        SignatureCase{"StillScreen", nullptr, nullptr, false},
        SignatureCase{"EndlessGlowIsStill", [](Scene& s) { s.glow->Play(); }, nullptr, false,
                      backends::DrawItem::Kind::Glow},
        SignatureCase{"TimedBurstMoves", [](Scene& s) { s.burst->Play(); }, nullptr, true,
                      backends::DrawItem::Kind::Burst},
        SignatureCase{"TextChanges", nullptr, [](Scene& s) { s.label->SetText("16"); }, true},
        SignatureCase{"TweenSteps", nullptr,
                      [](Scene& s) { s.world.Tweens().Move(*s.tile, {60.0f, 0.0f, 0.0f}, 1.0, engine::Ease::Linear); },
                      true},
        SignatureCase{"ColourChanges", nullptr, [](Scene& s) { s.face->color = engine::Color::FromRgb(0xf25f5c); },
                      true},
        SignatureCase{"TileHides", nullptr, [](Scene& s) { s.tile->SetActive(false); }, true},
        SignatureCase{"ClipNarrows", [](Scene& s) { s.tile->AddComponent<engine::ClipRect>(); },
                      [](Scene& s) { s.tile->GetComponent<engine::ClipRect>()->size = {100.0f, 40.0f}; }, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A clip rectangle holds its object's items and everything under it, narrowed by the clips
// above it; what lies beside it is not clipped.
TEST(DrawListClip, HoldsTheSubtreeInsideTheRectangleAndItsAncestorsClips) {
  Scene scene;
  engine::GameObject& canvas = *scene.world.Find("Canvas");
  // The tile (160 × 160 at the screen's centre) clips to a band 40 units above its centre.
  auto& outer = scene.tile->AddComponent<engine::ClipRect>();
  outer.offset = {0.0f, 40.0f};
  outer.size = {200.0f, 100.0f};
  // Its label clips to its own size, which reaches outside the tile's band.
  scene.label->Object().size = {60.0f, 300.0f};
  scene.label->Object().AddComponent<engine::ClipRect>();
  engine::GameObject& beside = scene.world.CreateObject("Beside", &canvas);
  beside.AddComponent<engine::Image>();
  scene.Step();

  const backends::DrawList list = scene.Look();
  const engine::Vec2 centre = scene.world.ScreenSize();
  const float unit = scene.world.CanvasScale();
  const float cx = centre.x / 2.0f;
  const float cy = centre.y / 2.0f;
  ASSERT_EQ(list.Clips().size(), 2u);
  const backends::ClipBox& band = list.Clips()[0];
  EXPECT_NEAR(band.min.x, cx - 100.0f * unit, 0.01f);
  EXPECT_NEAR(band.max.x, cx + 100.0f * unit, 0.01f);
  EXPECT_NEAR(band.min.y, cy - 90.0f * unit, 0.01f);  // y grows downwards on the screen
  EXPECT_NEAR(band.max.y, cy + 10.0f * unit, 0.01f);
  const backends::ClipBox& label = list.Clips()[1];
  EXPECT_NEAR(label.min.x, cx - 30.0f * unit, 0.01f);
  EXPECT_NEAR(label.max.x, cx + 30.0f * unit, 0.01f);
  EXPECT_NEAR(label.min.y, band.min.y, 0.01f) << "narrowed by the tile's clip";
  EXPECT_NEAR(label.max.y, band.max.y, 0.01f);

  for (const backends::DrawItem& item : list.Items()) {
    if (item.kind == backends::DrawItem::Kind::Text) {
      EXPECT_EQ(item.clip, 1);
    }
  }
  EXPECT_EQ(list.Items().front().clip, -1) << "the canvas";
  EXPECT_EQ(list.Items().back().clip, -1) << "the object beside the tile";
  EXPECT_TRUE(std::any_of(list.Items().begin(), list.Items().end(), [&](const backends::DrawItem& item) {
    return item.kind == backends::DrawItem::Kind::Shape && item.clip == 0;
  })) << "the tile's own face";
}

// In a sorting group the items go by draw order, and where orders are equal in the order of
// the hierarchy; the orders below make one long cycle, several short ones and items in place.
TEST(DrawListOrder, PutsASortingGroupInItsOrdersKeepingTheHierarchysOrderAmongEquals) {
  struct Case {
    const char* name;
    std::vector<int> orders;  // of the group's children, in hierarchy order
  };
  for (const Case& c : {Case{"reversed", {5, 4, 3, 2, 1, 0}}, Case{"rotated", {1, 2, 3, 4, 5, 0}},
                        Case{"ties", {2, 0, 1, 0, 2, 1, 0}}, Case{"pairs swapped", {1, 0, 3, 2, 4}},
                        Case{"one moves back", {0, 0, 3, 1, 1, 2}}}) {
    Scene scene;
    engine::GameObject& group = scene.world.CreateObject("Group", scene.world.Find("Canvas"));
    group.AddComponent<engine::SortingGroup>();
    std::vector<const std::string*> names;
    for (std::size_t i = 0; i < c.orders.size(); ++i) {
      engine::GameObject& child = scene.world.CreateObject("Child", &group);
      auto& icon = child.AddComponent<engine::Image>();
      icon.sprite = "icon" + std::to_string(i);
      child.AddComponent<engine::DrawOrder>().order = c.orders[i];
      names.push_back(&icon.sprite);
    }
    scene.Step();
    std::vector<std::size_t> expected(c.orders.size());
    for (std::size_t i = 0; i < expected.size(); ++i) expected[i] = i;
    std::stable_sort(expected.begin(), expected.end(),
                     [&](std::size_t a, std::size_t b) { return c.orders[a] < c.orders[b]; });

    const backends::DrawList list = scene.Look();
    std::vector<std::size_t> drawn;
    for (const backends::DrawItem& item : list.Items()) {
      const auto at = std::find(names.begin(), names.end(), item.name);
      if (at != names.end()) drawn.push_back(static_cast<std::size_t>(at - names.begin()));
    }
    EXPECT_EQ(drawn, expected) << c.name;
  }
}

// While a chain is held, each of its tiles keeps a rim of its own, and the line joining them
// is drawn under every number on the board, so it never hides a digit.
TEST(DrawListChain, MarksEveryChainedTileAndKeepsTheLineUnderTheNumbers) {
  tarnvelt::test::GameHarness game;
  game.SaveGame(tarnvelt::test::ColumnsBoard({{8, 8, 8, 4, 2, 4, 2, 4}, {2, 4, 8, 16, 2, 4, 2, 4}}), "0");
  game.Start();
  game.EnterGame();
  game.Step(30);
  const std::vector<int> chain{0, 1, 2, 10};  // 8, 8, 8 up the first column, then 8 beside
  game.PressTile(chain[0]);
  game.Step(2);
  for (std::size_t i = 1; i < chain.size(); ++i) {
    game.MoveToTile(chain[i]);
    game.Step(2);
  }
  game.Step(30);  // the bounces are over
  ASSERT_EQ(game.Grid().selectedTiles, 4);

  backends::DrawList list;
  list.Build(game.World());
  const auto& items = list.Items();
  for (int slot : chain) {
    const engine::Vec2 at = game.TilePosition(slot);
    EXPECT_TRUE(std::any_of(items.begin(), items.end(), [&](const backends::DrawItem& item) {
      return item.kind == backends::DrawItem::Kind::Ring && engine::Distance(item.centre, at) < 1.0f;
    })) << "slot " << slot << " has no mark";
  }
  std::size_t lastLine = 0;
  std::size_t lines = 0;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].kind == backends::DrawItem::Kind::Line) {
      lastLine = i;
      ++lines;
    }
  }
  EXPECT_EQ(lines, chain.size() - 1);
  for (int slot = 0; slot < tarnvelt::GridHolder::kTileCount; ++slot) {
    const std::string& label = game.Grid().tiles[slot]->text->GetText();
    const auto drawn = std::find_if(items.begin(), items.end(), [&](const backends::DrawItem& item) {
      return item.kind == backends::DrawItem::Kind::Text && item.name == &label;
    });
    ASSERT_NE(drawn, items.end()) << "slot " << slot;
    EXPECT_GT(static_cast<std::size_t>(drawn - items.begin()), lastLine) << "slot " << slot << " is under the line";
  }
}

// A panel pops in: its card grows from the centre, while its full-screen shade stays the size
// of the screen, fades in with the clip and is marked to cover the whole window.
TEST(DrawListShade, FadesOverTheWholeScreenWhileTheCardPops) {
  Scene scene;
  engine::GameObject& canvas = *scene.world.Find("Canvas");
  engine::GameObject& panel = scene.world.CreateObject("Panel", &canvas);
  panel.size = {1080.0f, 1920.0f};
  auto& shade = panel.AddComponent<engine::Image>();
  shade.color = {0.0f, 0.0f, 0.1f, 0.8f};
  engine::GameObject& card = scene.world.CreateObject("Card", &panel);
  card.size = {800.0f, 600.0f};
  card.AddComponent<engine::Image>();
  auto& animator = panel.AddComponent<engine::Animator>();
  animator.clips.push_back({"Panel", 1.0, engine::Animator::Visual::Pop, false, ""});
  animator.triggers.push_back({"Panel", "Panel"});
  animator.SetTrigger("Panel");
  scene.Step();
  scene.world.Frame(engine::kTicksPerFrame60 * 15);  // a quarter of the clip

  const backends::DrawList list = scene.Look();
  const engine::Vec2 screen = scene.world.ScreenSize();
  const auto layer = std::find_if(list.Items().begin() + 1, list.Items().end(),
                                  [](const backends::DrawItem& item) { return item.fullWindow; });
  ASSERT_NE(layer, list.Items().end());
  EXPECT_EQ(layer->size, screen);
  EXPECT_GT(layer->color.a, 0.0f);
  EXPECT_LT(layer->color.a, 0.8f * 0.5f) << "still fading in";
  const backends::DrawItem& cardItem = list.Items().back();
  EXPECT_FALSE(cardItem.fullWindow);
  EXPECT_LT(cardItem.size.x, 800.0f * scene.world.CanvasScale()) << "the card pops";
  EXPECT_FLOAT_EQ(cardItem.pop, cardItem.size.x / (800.0f * scene.world.CanvasScale()))
      << "it carries the pop it is scaled by, to be drawn as at rest, scaled";
  const auto tileLabel = std::find_if(list.Items().begin(), list.Items().end(),
                                      [](const backends::DrawItem& item) { return item.kind == backends::DrawItem::Kind::Text; });
  ASSERT_NE(tileLabel, list.Items().end());
  EXPECT_EQ(tileLabel->pop, 1.0f) << "the board under the panel is at rest";
  // The canvas's own background is a full-screen layer too, opaque and never faded.
  EXPECT_TRUE(list.Items().front().fullWindow);
  EXPECT_EQ(list.Items().front().color.a, 1.0f);
}

// An opaque panel over the whole screen hides the board under it: the board's items are left
// out, and so are its changes, while a see-through shade before it stays, as it dims the bars.
TEST(DrawListCover, AnOpaqueFullScreenPanelLeavesOutWhatItHidesButTheShadesOverTheBars) {
  Scene scene;
  engine::GameObject& canvas = *scene.world.Find("Canvas");
  engine::GameObject& shade = scene.world.CreateObject("Shade", &canvas);
  shade.size = {1080.0f, 1920.0f};
  shade.AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.0f, 0.5f};
  engine::GameObject& menu = scene.world.CreateObject("Menu", &canvas);
  menu.size = {1080.0f, 1920.0f};
  auto& background = menu.AddComponent<engine::Image>();
  background.color = engine::Color::FromRgb(0x1b1f3b);
  engine::GameObject& title = scene.world.CreateObject("Title", &menu);
  title.size = {800.0f, 200.0f};
  title.AddComponent<engine::Text>("Title");
  scene.Step();

  auto texts = [](const backends::DrawList& list) {
    std::vector<std::string> shown;
    for (const backends::DrawItem& item : list.Items()) {
      if (item.kind == backends::DrawItem::Kind::Text) shown.push_back(*item.name);
    }
    return shown;
  };
  const backends::DrawList covered = scene.Look();
  EXPECT_EQ(texts(covered), std::vector<std::string>{"Title"});
  ASSERT_EQ(covered.Items().size(), 4u) << "the backdrop, the shade, the menu and its title";
  EXPECT_TRUE(covered.Items()[0].fullWindow && covered.Items()[0].color.a == 1.0f) << "the backdrop";
  EXPECT_TRUE(covered.Items()[1].fullWindow && covered.Items()[1].color.a == 0.5f) << "the shade";

  ASSERT_EQ(covered.Hidden().size(), 1u) << "only the label is kept aside: the tile's face is a shape";
  EXPECT_EQ(*covered.Hidden()[0].name, "8");
  EXPECT_EQ(covered.Hidden()[0].fontSize, scene.label->fontSize * scene.world.CanvasScale()) << "as it would be drawn";

  scene.label->SetText("16");
  scene.Step();
  EXPECT_EQ(scene.Look().Signature(), covered.Signature()) << "a change under the menu needs no frame";
  EXPECT_EQ(*scene.Look().Hidden()[0].name, "16") << "what is kept aside follows the scene";

  background.color.a = 0.9f;
  scene.Step();
  EXPECT_EQ(texts(scene.Look()), (std::vector<std::string>{"16", "Title"})) << "a see-through menu hides nothing";
  EXPECT_TRUE(scene.Look().Hidden().empty());
}

}  // namespace

namespace {

// A modal panel as the game builds one, under a screen on the canvas: a full-screen shade, a
// card, a title, an icon and, hidden, the icon of the other state; it pops in and fades out.
struct PanelScene : Scene {
  engine::GameObject* screen = nullptr;
  engine::GameObject* panel = nullptr;
  engine::Text* title = nullptr;
  engine::Animator* animator = nullptr;

  PanelScene() {
    screen = &world.CreateObject("Screen", world.Find("Canvas"));
    panel = &world.CreateObject("Panel", screen);
    panel->size = {1080.0f, 1920.0f};
    panel->AddComponent<engine::Image>().color = {0.0f, 0.0f, 0.1f, 0.8f};
    engine::GameObject& card = world.CreateObject("Card", panel);
    card.size = {800.0f, 600.0f};
    card.AddComponent<engine::Image>();
    engine::GameObject& heading = world.CreateObject("Title", &card);
    heading.position = {0.0f, 200.0f, 0.0f};
    heading.size = {600.0f, 100.0f};
    title = &heading.AddComponent<engine::Text>("Paused");
    for (const char* state : {"sound-on", "sound-off"}) {
      engine::GameObject& icon = world.CreateObject(state, &card);
      icon.position = {-200.0f, -100.0f, 0.0f};
      icon.AddComponent<engine::Image>().sprite = state;
    }
    card.Find("sound-off")->SetActive(false);
    animator = &panel->AddComponent<engine::Animator>();
    animator->clips.push_back({"Panel", 0.25, engine::Animator::Visual::Pop, false, ""});
    animator->clips.push_back({"Back", 0.25, engine::Animator::Visual::FadeOut, false, ""});
    animator->triggers = {{"Panel", "Panel"}, {"Back", "Back"}};
    panel->SetActive(false);
    Step();
  }

  void Play(const char* clip) {
    animator->SetTrigger(clip);
    for (int frame = 0; frame < 20; ++frame) Step();
  }
};

// The panel's labels and icons among what a list draws.
std::vector<backends::DrawItem> PanelPictures(const std::vector<backends::DrawItem>& items) {
  std::vector<backends::DrawItem> pictures;
  for (const backends::DrawItem& item : items) {
    const bool picture = item.kind == backends::DrawItem::Kind::Text || item.kind == backends::DrawItem::Kind::Icon;
    if (picture && *item.name != "8") pictures.push_back(item);
  }
  return pictures;
}

// A panel that may open at any moment is listed while it is hidden as it will be drawn at
// rest, not in the pose it was hidden in (faded out): its labels and icons only, those it
// hides itself too (it may show them when it opens). Its changes need no frame.
TEST(DrawListMayShow, ListsAHiddenPanelsLabelsAndIconsAsItDrawsThemAtRest) {
  PanelScene scene;
  scene.panel->mayShow = true;
  scene.panel->SetActive(true);
  scene.Play("Panel");
  std::vector<backends::DrawItem> atRest = PanelPictures(scene.Look().Items());
  ASSERT_EQ(atRest.size(), 2u) << "the title and the icon shown";
  // The hidden icon, where the one shown is.
  atRest.push_back(atRest.back());
  atRest.back().name = &scene.panel->Find("Card/sound-off")->GetComponent<engine::Image>()->sprite;
  EXPECT_TRUE(scene.Look().MayShow().empty()) << "shown, it is drawn";
  scene.Play("Back");
  scene.panel->SetActive(false);
  scene.Step();

  const backends::DrawList hidden = scene.Look();
  EXPECT_TRUE(PanelPictures(hidden.Items()).empty());
  ASSERT_EQ(hidden.MayShow().size(), atRest.size());
  for (std::size_t i = 0; i < atRest.size(); ++i) {
    const backends::DrawItem& listed = hidden.MayShow()[i];
    EXPECT_EQ(listed.kind, atRest[i].kind) << i;
    EXPECT_EQ(*listed.name, *atRest[i].name) << i;
    EXPECT_EQ(listed.centre, atRest[i].centre) << i;
    EXPECT_EQ(listed.size, atRest[i].size) << i;
    EXPECT_EQ(listed.fontSize * listed.textScale, atRest[i].fontSize * atRest[i].textScale) << i;
    EXPECT_EQ(listed.color, atRest[i].color) << *listed.name << " as opaque as at rest";
    EXPECT_EQ(listed.pop, 1.0f) << i;
  }

  scene.title->SetText("Resting");
  scene.Step();
  const backends::DrawList renamed = scene.Look();
  EXPECT_EQ(renamed.Signature(), hidden.Signature());
  EXPECT_EQ(*renamed.MayShow()[0].name, "Resting") << "what is listed follows the scene";
  scene.panel->mayShow = false;
  EXPECT_EQ(scene.Look().Signature(), hidden.Signature()) << "listing it draws nothing more";
}

// Only a hidden panel marked as one that may show, whose parent shows, is listed: among what
// opens with a pop, or, when its animation has no pop (it fades in), among what opens at rest.
TEST(DrawListMayShow, ListsOnlyAMarkedHiddenPanelUnderWhatShows) {
  using Visual = engine::Animator::Visual;
  struct Case {
    const char* name;
    bool marked;
    bool screenShown;
    bool panelShown;
    Visual opens;
    std::size_t popping;
    std::size_t resting;
  };
  for (const Case& c : {Case{"marked, hidden", true, true, false, Visual::Pop, 3, 0},
                        Case{"marked, hidden, fading in", true, true, false, Visual::FadeIn, 0, 3},
                        Case{"not marked", false, true, false, Visual::Pop, 0, 0},
                        Case{"not marked, fading in", false, true, false, Visual::FadeIn, 0, 0},
                        Case{"under a hidden screen", true, false, false, Visual::FadeIn, 0, 0},
                        Case{"shown", true, true, true, Visual::Pop, 0, 0}}) {
    PanelScene scene;
    scene.animator->clips.front().visual = c.opens;
    scene.panel->mayShow = c.marked;
    scene.screen->SetActive(c.screenShown);
    scene.panel->SetActive(c.panelShown);
    scene.Step();
    const backends::DrawList list = scene.Look();
    EXPECT_EQ(list.MayShow().size(), c.popping) << c.name;
    EXPECT_EQ(list.MayShowAtRest().size(), c.resting) << c.name;
  }
}

}  // namespace
