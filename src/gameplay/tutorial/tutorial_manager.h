#pragma once

#include <span>

#include "core/base/manager.h"
#include "gameplay/tutorial/data/tutorial.h"

namespace NORV::Velkor {

/// Runs a list of tutorials, one automatic one at a time. Its notices go out through `TutorialEvents`.
/// The scene lists them: `manager->AddTutorial<DrivingTutorial>(1).AddStep<SteerStep>()`.
class TutorialManager : public Manager {
public:
    template <class T>
    T& AddTutorial(int id, bool startManually = false) {
        Tutorial& tutorial = *m_Tutorials.emplace_back(std::make_unique<T>());
        tutorial.id = id;
        tutorial.startManually = startManually;
        return static_cast<T&>(tutorial);
    }

    Tutorial& AddTutorial(std::unique_ptr<Tutorial> tutorial) { return *m_Tutorials.emplace_back(std::move(tutorial)); }

    const std::vector<std::unique_ptr<Tutorial>>& Tutorials() const { return m_Tutorials; }
    bool IsAllTutorialsCompleted() const { return m_IsAllTutorialsCompleted; }
    /// The first of exactly this class.
    template <class T>
    T* GetTutorial() const {
        return static_cast<T*>(
            FindTutorial([](const Tutorial& tutorial) { return tutorial.GetType() == TypeId::Of<T>(); }));
    }
    /// The first that is not completed, whether it runs or not.
    Tutorial* GetActiveTutorial() const;
    TutorialStep* GetActiveTutorialStep() const;

    /// Prepares every unfinished tutorial, and starts the first automatic one.
    void InitializeTutorials();
    void Execute();
    /// Starts the first unfinished manual tutorial of that class.
    virtual void StartManualTutorial(TypeId tutorialClass);
    void UpdateTutorialStep(const TutorialStep& progress);
    void SkipCurrentRunningTutorial();
    void SkipWholeTutorial();

    /// These mark tutorials as completed without running their steps.
    void CompletedTutorials(std::span<const int> ids);
    virtual void RequestToCompleteAllTutorials();

    virtual void OnCompleteTutorial(Tutorial& tutorial);
    virtual void ExecuteAllTutorialCompletedAction();

protected:
    void OnManagerDestroy() override;
    Tutorial* FindTutorial(const std::function<bool(const Tutorial&)>& matches) const;
    Tutorial* FirstUnfinished(bool startManually) const;

    Asset<TutorialEvents> m_Events;

private:
    void Skip(Tutorial& tutorial);

    std::vector<std::unique_ptr<Tutorial>> m_Tutorials;
    bool m_IsAllTutorialsCompleted = false;
};

}  // namespace NORV::Velkor
