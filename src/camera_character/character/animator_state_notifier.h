/*
 * Passes an animator state's enter and exit on as character events, through the CharacterEvents of
 * the animator's own object.
 */
#pragma once

#include "platform/animation/animator.h"
#include "platform/character/character_events.h"

namespace NORV::Velkor {

/// Tells the character when its animator enters and leaves a state.
class AnimatorStateNotifier : public StateMachineBehaviour {
public:
    explicit AnimatorStateNotifier(std::string state) : m_State(std::move(state)) {}

    void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override {
        Send(animator, CharacterEvent::AnimatorStateEnter);
    }
    void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override {
        Send(animator, CharacterEvent::AnimatorStateExit);
    }

private:
    // The text is the name given at construction, not one read from the animator, so it must match
    // the state this behaviour sits on.
    void Send(Animator& animator, std::string_view event) const {
        CharacterEvents::Of(animator.Object()).Execute(event, {.text = m_State});
    }

    std::string m_State;
};

}  // namespace NORV::Velkor
