/*
 * Turns a name and a list of parameters into an event for the analytics services. Both forms of
 * Log go through Report, which fills the one request this object owns and raises it by reference;
 * listeners read values back by name and kind.
 */
#include "services/data/analytics_log_event.h"

namespace NORV::Velkor {
namespace {

// The kind must match exactly, since nothing is converted: a parameter written as
// {"career_duration", 0} holds an int, so asking for it as a float gives the fallback.
template <class T>
T FirstValue(const LogEventRequest& request, std::string_view name, T fallback) {
    for (const AnalyticsParameter& parameter : request.analyticsParameters) {
        const T* value = std::get_if<T>(&parameter.value);
        if (value && parameter.parameterName == name) return *value;
    }
    return fallback;
}

}  // namespace

std::string LogEventRequest::GetStringParameterValue(std::string_view name) const {
    return FirstValue(*this, name, std::string());
}

int LogEventRequest::GetIntParameterValue(std::string_view name) const {
    return FirstValue(*this, name, -1);
}

float LogEventRequest::GetFloatParameterValue(std::string_view name) const {
    return FirstValue(*this, name, -1.0f);
}

double LogEventRequest::GetDoubleParameterValue(std::string_view name) const {
    return FirstValue(*this, name, -1.0);
}

void AnalyticsLogEvent::Log(std::string_view eventName, std::initializer_list<AnalyticsParameter> parameters) {
    Report(eventName, {parameters.begin(), parameters.size()});
}

void AnalyticsLogEvent::Log(std::string_view eventName, const std::vector<AnalyticsParameter>& parameters) {
    Report(eventName, parameters);
}

void AnalyticsLogEvent::Report(std::string_view eventName, std::span<const AnalyticsParameter> parameters) {
    m_Request.eventName = eventName;
    // Replaces the whole list, so what services appended to the previous event does not reach this
    // one.
    m_Request.analyticsParameters.assign(parameters.begin(), parameters.end());
    Raise({m_Request});
}

}  // namespace NORV::Velkor
