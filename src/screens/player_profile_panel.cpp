/*
 * Builds the profile's counter rows from the grid's unit list and keeps the player's name in step
 * between the input field, the store and the main menu. Start fetches the grid, clones the rows
 * and restores the name. Later openings call RefreshRows, which rewrites the texts of the existing
 * rows instead of cloning again.
 */
#include "screens/player_profile_panel.hpp"

#include <string>

#include "board/app_constant.hpp"
#include "board/grid_holder.hpp"
#include "engine/game_object.hpp"
#include "engine/image.hpp"
#include "engine/preference_store.hpp"
#include "engine/text.hpp"
#include "engine/text_input.hpp"
#include "engine/world.hpp"
#include "screens/main_menu_panel.hpp"
#include "screens/profile_button.hpp"
#include "screens/ui_manager.hpp"

namespace tarnvelt {

namespace {
MainMenuPanel* Menu() { return UiManager::uiManager ? UiManager::uiManager->mainmenuPanel : nullptr; }

void ShowNameOnMenu(const std::string& name) {
  if (MainMenuPanel* menu = Menu(); menu && menu->playerNameText) menu->playerNameText->SetText(name);
}
}  // namespace

bool PlayerProfilePanel::CallOperation(std::string_view name) {
  return engine::CallNamed(*this, name,
                           {{"AddButtonsAndValues", &PlayerProfilePanel::AddButtonsAndValues},
                            {"CloseBtn", &PlayerProfilePanel::CloseBtn},
                            {"ChangeAndsaveName", &PlayerProfilePanel::ChangeAndsaveName}});
}

void PlayerProfilePanel::Start() {
  grid = GridHolder::grid;
  // Needs grid from the line above; without it no rows are made.
  AddButtonsAndValues();
  const std::string saved = GetWorld().Prefs().GetString(AppConstant::playerName);
  // With no stored name, the input field and the menu keep the text they have.
  if (saved.empty()) return;
  if (auto* input = playerName ? playerName->GetComponent<engine::TextInput>() : nullptr) input->SetText(saved);
  ShowNameOnMenu(saved);
}

void PlayerProfilePanel::AddButtonsAndValues() {
  if (!grid || !profileBtn || !btnParent) return;
  // Starts at 1, so the first entry of units gets no row.
  for (std::int32_t i = 1; i < static_cast<std::int32_t>(grid->units.size()); ++i) {
    engine::GameObject& row = GetWorld().Clone(profileBtn->Object(), btnParent);
    row.SetActive(true);
    // Colours repeat when there are more rows than colours: with three colours, the first four
    // rows take 0, 1, 2 and 0.
    if (xx >= static_cast<std::int32_t>(grid->blockColors.size())) xx = 0;
    auto* cloned = row.GetComponent<ProfileButton>();
    if (cloned && cloned->icon && !grid->blockColors.empty()) {
      cloned->icon->color = grid->blockColors[static_cast<std::size_t>(xx)];
    }
    ++xx;
    buttons.push_back(&row);
    UpdateValues(row, i);
  }
}

// The unit text doubles as the preference key of its counter. An index outside units leaves the
// row as it is.
void PlayerProfilePanel::UpdateValues(engine::GameObject& obj, std::int32_t i) {
  auto* row = obj.GetComponent<ProfileButton>();
  if (!row || !grid || i < 0 || i >= static_cast<std::int32_t>(grid->units.size())) return;
  const std::string_view unit = grid->units[static_cast<std::size_t>(i)];
  if (row->counterText) row->counterText->SetText(std::to_string(GetWorld().Prefs().GetInt(unit)));
  if (row->unitValue) row->unitValue->SetText(std::string(unit));
}

void PlayerProfilePanel::RefreshRows() {
  // The row at k belongs to unit k + 1, as the building loop skips unit 0: buttons[0] shows
  // units[1]. Before the rows exist the loop does nothing.
  for (std::size_t k = 0; k < buttons.size(); ++k) UpdateValues(*buttons[k], static_cast<std::int32_t>(k + 1));
}

void PlayerProfilePanel::CloseBtn() {
  // PlayerProfileBtn is a toggle: with the profile open it takes the closing branch, which also
  // releases isUiActive.
  if (MainMenuPanel* menu = Menu()) menu->PlayerProfileBtn();
}

void PlayerProfilePanel::ChangeAndsaveName() {
  auto* input = playerName ? playerName->GetComponent<engine::TextInput>() : nullptr;
  if (!input) return;
  engine::PreferenceStore& prefs = GetWorld().Prefs();
  prefs.SetString(AppConstant::playerName, input->GetText());
  // Reads the name back, so the menu shows what the store now holds. An emptied field is stored
  // too and blanks the menu's name.
  ShowNameOnMenu(prefs.GetString(AppConstant::playerName));
}

}  // namespace tarnvelt
