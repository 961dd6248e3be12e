#pragma once

// The whole game, standing in the garage with its car on show.

#include "car/car_properties.h"
#include "car/garage/data/car_data_assets.h"
#include "car/garage/data/car_events.h"
#include "car/garage/presentation/car_lod.h"
#include "core/data/player_actor_data.h"
#include "support/progression_fixture.h"

namespace NORV::Testing {

class GarageTest : public ProgressionTest {
protected:
    /// `grants` are `server grant` arguments; they take a restart to arrive.
    void Enter(const std::vector<std::string>& grants = {}, const Json& titleData = Json::object()) {
        SignIn(titleData);
        for (const std::string& grant : grants) Play("server grant " + grant);
        grants.empty() ? AwaitCar() : Return();
    }
    void Return() {
        Reopen();
        AwaitCar();
    }
    void AwaitCar() {
        WaitUntil([&] { return GetDriver().ReadProbe("garage.car") == GetDriver().ReadProbe("garage.selected"); });
        Settle();
    }

    static Velkor::CarProperties& Shown() { return *Asset<Velkor::PlayerActorData>()->Value().garageCar; }
    static Velkor::CarConfiguration& Selected() { return *Asset<Velkor::CarConfigurationData>()->Value(); }

    /// The catalogue key of the model that a place of the car shows now.
    static std::string PartShown(Velkor::CarVisualPartType type, const Velkor::CarProperties& car = Shown()) {
        const Velkor::CarLodComponent& piece = *car.visualPartLodComponents.at(type).front();
        return piece.Model() ? piece.ModelLodAssetRef().at(piece.CurrentLod()).key : "";
    }

    /// Makes a request that answers with a bool, and waits for that.
    bool Ask(const std::function<void(Action<bool>)>& request) {
        std::optional<bool> answer;
        Owner asker;
        request({&asker, [&](bool isSuccess) { answer = isSuccess; }});
        WaitUntil([&] { return answer.has_value(); });
        Settle();
        return *answer;
    }
};

}  // namespace NORV::Testing
