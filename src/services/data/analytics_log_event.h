#pragma once
/// How any part of the game reports what the player does:
///
///     m_Analytics->Log("career_select", {{"previous_career", "None"}, {"career_duration", 0}});
///
/// A parameter's kind is that of its value. There is no boolean kind: send 0 and 1, or "true" and "false".

#include <initializer_list>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/data/scriptable_event.h"

namespace NORV::Velkor {

struct AnalyticsParameter {
    std::string parameterName;
    std::variant<std::string, int, float, double> value;
};

/// A parameter of one given kind, for values that would otherwise pick another.
template <class T>
struct TypedAnalyticsParameter : AnalyticsParameter {
    TypedAnalyticsParameter(std::string name, T typedValue)
        : AnalyticsParameter{std::move(name), std::move(typedValue)} {}
};

using StringAnalyticsParameter = TypedAnalyticsParameter<std::string>;
using IntAnalyticsParameter = TypedAnalyticsParameter<int>;
using FloatAnalyticsParameter = TypedAnalyticsParameter<float>;
using DoubleAnalyticsParameter = TypedAnalyticsParameter<double>;

struct LogEventRequest {
    /// The first parameter of that name and kind; without one, the empty text or -1.
    std::string GetStringParameterValue(std::string_view name) const;
    int GetIntParameterValue(std::string_view name) const;
    float GetFloatParameterValue(std::string_view name) const;
    double GetDoubleParameterValue(std::string_view name) const;

    std::string eventName;
    std::vector<AnalyticsParameter> analyticsParameters;
};

struct AnalyticsLogEventArgs {
    /// Services append to it, and the next `Log` reuses it: copy what you keep.
    LogEventRequest& logEventRequest;
};

class AnalyticsLogEvent : public ScriptableEvent<AnalyticsLogEventArgs> {
public:
    void Log(std::string_view eventName, std::initializer_list<AnalyticsParameter> parameters = {});
    void Log(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters);

private:
    void Report(std::string_view eventName, std::span<const AnalyticsParameter> parameters);

    LogEventRequest m_Request;
};

}  // namespace NORV::Velkor
