#pragma once
/// The base of the game's tutorial steps. A step is made by the tutorial list (tutorial_list.h), which hands it its
/// settings; it shows itself on the overlay and keeps its own routines and listeners, so that a skip or the end of
/// the step can stop all of them at once.

#include <functional>
#include <vector>

#include "gameplay/tutorial/data/tutorial.h"
#include "platform/base/log.h"
#include "platform/scene/routine.h"

namespace NORV::Velkor {

class VelkorTutorialStep : public TutorialStep {
public:
    /// The step's settings, from its entry in the tutorial list. A missing key keeps the default.
    virtual void Configure(const Json& settings) { (void)settings; }

    void OnDestroy() override;
    /// A finished step's routines have nothing left to do.
    void CompleteTutorialStep() override;

protected:
    /// Ends the step's routines and listeners, and gives up its hold on the loading screen, which then closes.
    void StopForSkip() override;

    /// Shows the overlay for this step; its class chooses the panel.
    void ShowOverlay(bool isShowDriftPointPopup = false);
    void HideOverlay();
    /// Starts a routine that lasts as long as the step, until `StopRoutines`.
    void Run(Routine routine);
    void StopRoutines();

    /// Listens until `StopListening(channel)`, a skip or the end of the tutorials. `channel` is an event asset or a
    /// `Multicast`, and `function` is bound to the step.
    template <class Channel, class Function>
    void Listen(Channel& channel, Function function) {
        auto* self = static_cast<typename ClassOf<Function>::type*>(this);
        if constexpr (requires { channel.RemoveAll(this); }) {
            channel.Add(self, std::move(function));
            m_Listening.push_back({&channel, [&channel, this] { channel.RemoveAll(this); }});
        } else {
            channel.AddListener(self, std::move(function));
            m_Listening.push_back({&channel, [&channel, this] { channel.RemoveListeners(this); }});
        }
    }
    void StopListening(const void* channel);
    void StopListening();

    /// Keeps the loading screen up through scene loads until released; a step holds it at most once.
    void FreezeLoading();
    /// Lets the loading screen go, and closes it when `close`.
    void ReleaseLoading(bool close);
    bool IsHoldingLoading() const { return m_IsHoldingLoading; }

private:
    /// The step's own class, for a listener that is one of its methods.
    template <class Function>
    struct ClassOf {
        using type = VelkorTutorialStep;
    };
    template <class Result, class Class, class... Args>
    struct ClassOf<Result (Class::*)(Args...)> {
        using type = Class;
    };

    struct Listening {
        const void* channel;
        std::function<void()> remove;
    };

    std::vector<RoutineHandle> m_Routines;
    std::vector<Listening> m_Listening;
    bool m_IsHoldingLoading = false;
};

/// The answer of a step that has nothing to undo.
inline void AnswerSkip(const Action<>& skippedResponse) {
    if (skippedResponse) skippedResponse();
}

/// Reads one setting when the list has it.
template <class T>
void ReadSetting(const Json& settings, const char* key, T& value) {
    if (settings.contains(key)) value = FromJsonTree<T>(settings.at(key));
}

}  // namespace NORV::Velkor
