/*
 * Fills the mission list of the pause and result screens. On enabling, MissionListHandler takes a
 * fresh copy of the missions and tells the list how many cells it needs. BuildMissionRow
 * constructs a cell, and ProvideData then passes the mission at an index to the MissionRow on that
 * cell, which writes the texts and the progress.
 */
#include "ui/screens/hud/menus/mission_rows.h"

#include "core/base/localization_util.h"
#include "gameplay/career/data/career_data.h"
#include "gameplay/missions/data/mission_data.h"
#include "gameplay/missions/data/missions.h"

namespace NORV::Velkor {
namespace {

/// The maximum of an action that has no progress to show.
constexpr float NoCount = -1;

bool IsLastDaily(const Mission& mission) {
    return dynamic_cast<const LastDailyMission*>(&mission) != nullptr;
}

// The MissionRow must sit on the cell itself, because ProvideData looks for it there.
void BuildMissionRow(SceneObject& cell) {
    cell.AddComponent<StackLayout>();
    MissionRow& row = *cell.AddComponent<MissionRow>();
    const auto card =
        Kit::Box(cell).Card().AsRow(Kit::Space::Roomy).Pad(Kit::Space::Roomy, Kit::Space::Normal).MinHeight(112);
    row.missionIndex = card.Heading().Tinted(Kit::Palette::Accent).MinWidth(Kit::Space::Edge).Centred();
    const auto words = card.Column(4).Grow();
    row.missionTitle = words.Label().Lines(2);
    const auto progress = words.Row();
    // Refers to the whole row, so switching it off hides the bar together with its caption.
    row.progressBar = progress;
    row.missionProgressSlider = progress.ProgressBar();
    row.missionProgress = progress.Caption().Bold();
    row.completedMission = card.Icon("check_circle", Kit::Size::Medium).Tinted(Kit::Palette::Good);
}

}  // namespace

void MissionRow::InitializingItem(const Mission& mission, int index, int regularDailyMissions) {
    const std::string title = Localize::GetLocalize(mission.TitleLocalize());
    missionTitle->SetText(IsLastDaily(mission) ? LocalizationUtil::GetLocalizationValue(title, StringTable::Dynamic,
                                                                                        {regularDailyMissions})
                                               : title);
    // Indices start at zero, the numbers on screen at one.
    missionIndex->SetText(std::to_string(index + 1));

    const std::vector<MissionActionPtr>& actions = mission.MissionActions();
    // A single count can stand for a mission with one action; with several, or with NoCount, no
    // progress is shown. Testing the size first also keeps front() away from an empty list.
    const bool hasCount = actions.size() == 1 && actions.front()->MaxValue() != NoCount;
    // Cells are reused for other missions, so both marks are set on every call and not just when
    // they turn on.
    completedMission->SetActive(mission.IsMissionComplete());
    progressBar->SetActive(hasCount && !mission.IsMissionComplete());
    if (!hasCount) return;
    const float current = actions.front()->CurrentValue(), max = actions.front()->MaxValue();
    // Rounded down so that 9.9 of 10 reads 9/10 and does not look finished.
    missionProgress->SetText(FormatText("{0}/{1}", FloorToInt(current), max));
    missionProgressSlider->SetFillAmount(InverseLerp(0, max, current));
}

void MissionListHandler::OnEnable() {
    const Asset<MissionScriptableData> missions;
    m_Missions = missions->Missions(MissionScriptableData::DailyMission);
    // Counted before the career missions are appended, as they would otherwise pass for regular
    // daily ones. Four daily missions including the last one give 3.
    m_RegularDailyMissions =
        std::ranges::count_if(m_Missions, [](const MissionPtr& mission) { return !IsLastDaily(*mission); });
    if (listsCareerMissions) {
        const MissionList own =
            missions->Missions(MissionScriptableData::CareerKey(Asset<CareerData>()->GetActiveCareerType()));
        m_Missions.insert(m_Missions.end(), own.begin(), own.end());
    }
    // The list needs the new total before it refills, since the indices it asks for must exist in
    // m_Missions.
    List().SetTotalCount(static_cast<int>(m_Missions.size()));
    List().RefillCells();
}

void MissionListHandler::ProvideData(SceneObject& cell, int index) {
    cell.GetComponent<MissionRow>()->InitializingItem(*m_Missions.at(index), index, m_RegularDailyMissions);
}

// Returns the handler so that the caller can set listsCareerMissions, which takes effect the next
// time OnEnable runs.
Ref<MissionListHandler> AddMissionList(Kit::Box parent) {
    const Ref<MissionListHandler> handler =
        parent.List({}, "Hud No Missions").Named("Missions").Add<MissionListHandler>();
    handler->item = BuildMissionRow;
    return handler;
}

}  // namespace NORV::Velkor
