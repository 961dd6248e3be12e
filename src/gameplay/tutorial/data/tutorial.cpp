/*
 * Binds the JSON form of the tutorials' dialogue lines and saved progress to the fields listed
 * here.
 */
#include "gameplay/tutorial/data/tutorial.h"

#include "platform/base/json_record.h"

namespace NORV::Velkor {

DEFINE_JSON(DialogueInfo, (), (character, dialogue, dialogueScale, dialogueTime, dialogueEvent, autoDisposeAudio));
DEFINE_JSON(TutorialProgress, (), (isCompleted, completedIds, runningTutorialId, runningStepIndex, playStepIndex));

}  // namespace NORV::Velkor
