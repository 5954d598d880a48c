/*
 * Checks the cross-promotion list and the pictures it points to, against a server started on the
 * real resource folder. The first test follows each picture URL from the parsed list back to the
 * server and decodes the bytes, so list, files and decoder have to agree. The second asks for
 * paths and a Host header that must be turned down.
 */
#include "server/CrossPromotionEndpoints.h"
#include "server/ServicesServer.h"

#include "engine/backend/sdl/TextureCodec.h"
#include "engine/core/Resources.h"
#include "framework/online/CrossPromotionInfo.h"

#include <httplib.h>

#include <gtest/gtest.h>

namespace {

class CrossPromotionEndpointsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource root is global to the process, so it is kept here and put back in TearDown;
        // otherwise later tests would run with this one.
        m_previousRoot = Engine::Resources::Root();
        Engine::Resources::SetRoot(ZIBBER_RESOURCES_DIR);
        std::string error;
        ASSERT_TRUE(m_server.Start({}, error)) << error;
    }
    void TearDown() override {
        m_server.Stop();
        Engine::Resources::SetRoot(m_previousRoot);
    }
    Zibber::Server::ServicesServer m_server;
    std::filesystem::path m_previousRoot;
};

TEST_F(CrossPromotionEndpointsTest, TheListNamesTheServersOwnPicturesAndEachDecodes) {
    httplib::Client client("127.0.0.1", m_server.port());
    const auto list = client.Get("/cross/games.json");
    ASSERT_TRUE(list);
    ASSERT_EQ(list->status, 200);
    std::string error;
    const auto info = Tolvan::CrossPromotionInfo::FromJson(list->body, error);
    ASSERT_TRUE(info.has_value()) << error;
    ASSERT_EQ(info->items->size(), 3u);
    EXPECT_EQ(info->GetItem("Zibber").targetProductName(), "Moss Hopper");
    for (const auto& item : *info->items) {
        for (const std::string& url : {item.imageUrl, item.imageUrlBanner}) {
            const std::string prefix = m_server.baseUrl();
            ASSERT_EQ(url.rfind(prefix, 0), 0u) << url;
            // The list holds absolute URLs, while the client is already bound to the host and
            // wants only the path, so the checked prefix is cut off.
            const auto picture = client.Get(url.substr(prefix.size()));
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->status, 200) << url;
            EXPECT_NE(Engine::Sdl::DecodeTexture(picture->body, {}, error), nullptr) << url << ": " << error;
        }
    }
}

TEST_F(CrossPromotionEndpointsTest, UnknownPicturesAndOddHostsAreRefused) {
    httplib::Client client("127.0.0.1", m_server.port());
    for (const char* path : {"/cross/images/unknown_standard.png", "/cross/images/zibber_huge.png",
                             "/cross/images/..%2Fgames.png", "/cross/images/zibber_standard.jpg"}) {
        const auto answer = client.Get(path);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->status, 404) << path;
    }
    // The quote in this Host value would end a JSON string early if it were copied into the list,
    // so the request must get 400 and not a list.
    const auto injected = client.Get("/cross/games.json", {{"Host", "evil\"},{\"x"}});
    ASSERT_TRUE(injected);
    EXPECT_EQ(injected->status, 400);
}

} // namespace
