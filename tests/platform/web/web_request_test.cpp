/*
 * Tests web requests against a tiny server on the loopback interface, from the headers sent to
 * size limits, timeouts, refused addresses and cancelling. A typical test starts a OneShotServer
 * with a reply, then hands a request to Exchange, which runs frames until the response is there.
 * The server works on its own thread, so what it collected is read through Received, which joins
 * that thread first. The last two tests call Send with callbacks instead, because they are about
 * owners that die and calls that are aborted.
 */
#include "platform/web/web_request.h"

#include <gmock/gmock.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/base/main_thread.h"
#include "platform/scene/component.h"
#include "support/frames.h"

namespace NORV {
namespace {

using namespace std::string_literals;
using testing::HasSubstr;

/// Gives one client a fixed answer, or none if that is empty, and keeps what it was sent.
class OneShotServer {
public:
    explicit OneShotServer(std::string answer) {
        // The port stays zero, so the system picks a free one, and getsockname reads it back for
        // the url.
        sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
        socklen_t size = sizeof address;
        EXPECT_EQ(bind(m_Socket, reinterpret_cast<sockaddr*>(&address), size), 0);
        listen(m_Socket, 1);
        getsockname(m_Socket, reinterpret_cast<sockaddr*>(&address), &size);
        url = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
        m_Thread = std::thread([this, answer] { Serve(answer); });
    }
    ~OneShotServer() {
        // Wakes a thread still waiting in accept because no client came; the join would hang
        // otherwise. The socket is closed only after the join, while nothing else uses it.
        shutdown(m_Socket, SHUT_RDWR);
        Received();
        close(m_Socket);
    }

    // Blocks until a client has connected and closed its end, so call it only once a request has
    // gone out. The join also makes it sound to read m_Received without a lock.
    const std::string& Received() {
        if (m_Thread.joinable()) m_Thread.join();
        return m_Received;
    }

    std::string url;

private:
    void Serve(const std::string& answer) {
        const int client = accept(m_Socket, nullptr, nullptr);
        if (client < 0) return;
        char buffer[4096];
        for (ssize_t count; (count = read(client, buffer, sizeof buffer)) > 0;) {
            // Only the first chunk finds m_Received empty, so the answer goes out once however
            // many reads the request takes. With MSG_NOSIGNAL, a client that has hung up makes the
            // send fail instead of raising a signal that ends the process.
            if (m_Received.empty()) send(client, answer.data(), answer.size(), MSG_NOSIGNAL);
            m_Received.append(buffer, count);
        }
        close(client);
    }

    int m_Socket = socket(AF_INET, SOCK_STREAM, 0);
    std::string m_Received;
    std::thread m_Thread;
};

// Each header passed in must bring its own line end. The length counts the body as sent, so a
// compressed one is announced with its compressed size.
std::string Answer(const std::string& status, const std::string& body, const std::string& headers = {}) {
    return "HTTP/1.1 " + status + "\r\nConnection: close\r\n" + headers +
           "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

WebResponse Exchange(const WebRequest& request) {
    std::optional<WebResponse> answer;
    StartTask(ApplicationOwner(), [&]() -> Routine { answer = co_await request.Fetch(); });
    EXPECT_FALSE(answer) << "never inside the call";
    EXPECT_TRUE(Testing::RunUntil([&] { return answer.has_value(); }));
    return answer.value_or(WebResponse());
}

TEST(WebRequest, SendsHeadersAndBodyAndKeepsTheBodyOfAnError) {
    OneShotServer server(Answer("403 Forbidden", "no", "X-Reason: banned\r\n"));
    WebRequest request = WebRequest::Post(server.url + "/api", "{}");
    request.headers["Ticket"] = "t";
    const WebResponse response = Exchange(request);

    EXPECT_EQ(response.result, WebResult::ProtocolError);
    EXPECT_EQ(response.status, 403);
    EXPECT_EQ(response.body, "no");
    EXPECT_EQ(response.Header("x-REASON"), "banned");
    EXPECT_THAT(server.Received(),
                testing::AllOf(HasSubstr("POST /api"), HasSubstr("Ticket: t"), testing::EndsWith("\r\n{}")));
}

TEST(WebRequest, DecodesCompressedAnswersAndLimitsTheirDecodedSize) {
    // The s suffix keeps the zero bytes; a plain literal would end the string at the first of
    // them.
    const std::string thousandLetters = "\x78\x9c\x4b\x4c\x1c\x05\xa3\x60\x14\x0c\x77\x00\x00\xf9\xd8\x7a\xf8"s;
    for (const size_t limit : {1000, 999}) {
        OneShotServer server(Answer("200 OK", thousandLetters, "Content-Encoding: deflate\r\n"));
        WebRequest request = WebRequest::Get(server.url);
        // The body is 17 bytes on the wire, so a limit of 999 can only fail if it is held against
        // the 1000 decoded letters.
        request.maxResponseBytes = limit;
        const WebResponse response = Exchange(request);
        EXPECT_EQ(response.Succeeded(), limit == 1000);
        EXPECT_EQ(response.body, limit == 1000 ? std::string(1000, 'a') : "");
    }
}

TEST(WebRequest, ASilentServerTimesOut) {
    OneShotServer server("");
    WebRequest request = WebRequest::Get(server.url);
    request.timeout = 0.1;
    EXPECT_THAT(Exchange(request).error, HasSubstr("Timeout"));
}

TEST(WebRequest, SpeaksOnlyHttp) {
    OneShotServer redirecting(Answer("302 Found", "", "Location: file:///etc/passwd\r\n"));
    // The server takes a single client, so this request must be refused before it connects.
    // Otherwise it would use up the connection meant for the redirect, and its extra header line
    // would show in Received.
    WebRequest smuggling = WebRequest::Get(redirecting.url);
    smuggling.headers["Name"] = "a\r\nTicket: stolen";
    for (const WebRequest& request :
         {WebRequest::Get("file:///etc/passwd"), smuggling, WebRequest::Get(redirecting.url)}) {
        const WebResponse response = Exchange(request);
        EXPECT_EQ(response.result, WebResult::ConnectionError);
        EXPECT_EQ(response.body, "");
    }
    EXPECT_THAT(redirecting.Received(), testing::Not(HasSubstr("stolen")));
}

TEST(WebRequest, EndsUnansweredWhenAbortedOrItsOwnerDies) {
    OneShotServer server("");
    const Ref<SceneObject> owner = SceneObject::Create("Owner");
    const auto fail = [] { ADD_FAILURE(); };
    const WebCall orphaned = WebRequest::Get(server.url).Send({owner, fail});
    WebRequest::Get(server.url).Send({ApplicationOwner(), fail}).Abort();
    owner->DestroyNow();
    // Gives a wrongly kept callback the chance to run and fail the test.
    Testing::RunFrames(2);
    EXPECT_FALSE(orphaned.IsPending());
    EXPECT_FALSE(PendingWork::Any());
}

TEST(WebRequest, AnAnswerMayEndItsOwnerAbortTheOthersAndSendAgain) {
    const Ref<SceneObject> first = SceneObject::Create("First"), second = SceneObject::Create("Second");
    std::vector<std::string> heard;
    WebCall other, again;
    // Declared before it is assigned, since the callback it makes calls it again for the follow-up
    // request.
    std::function<std::function<void(const WebResponse&)>(std::string)> answer;
    answer = [&](std::string name) {
        // The name is copied because the parameter is gone by the time the response comes; the
        // rest are locals of the test, which outlive the frames run below.
        return [&, name](const WebResponse& response) {
            heard.push_back(name + ": " + response.error);
            if (name != "first") return;
            first->DestroyNow();
            other.Abort();
            second->DestroyNow();
            again = WebRequest::Get("file:///again").Send({ApplicationOwner(), answer("again")});
        };
    };
    WebRequest::Get("file:///first").Send({first, answer("first")});
    // The first callback aborts this call, so it must not run before this assignment, that is,
    // inside the first Send.
    other = WebRequest::Get("file:///second").Send({second, answer("second")});
    Testing::RunFrames(3);
    EXPECT_THAT(heard,
                testing::ElementsAre("first: Not an http or https address", "again: Not an http or https address"));
    EXPECT_FALSE(again.IsPending() || PendingWork::Any());
}

}  // namespace
}  // namespace NORV
