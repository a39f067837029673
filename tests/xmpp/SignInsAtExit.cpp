// A test's client may be destroyed while its sign-in still runs on a thread
// of its own (abandoned, as XmppSignIn allows). The process must not end
// under it: OpenSSL is torn down at exit while that thread may still load
// certificates. The programs wait for such attempts at their exit; so does
// every test program that signs in.

#include "messaging/xmpp/XmppSignIn.h"

#include <gtest/gtest.h>

#include <chrono>

namespace
{

class AbandonedSignIns : public ::testing::Environment
{
public:
    void TearDown() override { XmppSignIn::WaitForAbandonedAttempts(std::chrono::seconds(10)); }
};

} // anonymous namespace

const ::testing::Environment* const g_abandonedSignIns = ::testing::AddGlobalTestEnvironment(new AbandonedSignIns);
