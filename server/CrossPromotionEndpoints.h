#pragma once
// The cross-promotion endpoints: "/cross/games.json" answers the studio's game list (the
// resource "CrossPromotion/games.json", "{SERVER}" replaced by the address the request came to)
// and "/cross/images/NAME.png" the pictures of the listed games, drawn here. Unknown names are
// 404; nothing in a request names a file.

#include <string>
#include <string_view>

namespace httplib {
class Server;
}

namespace Zibber::Server {

// The picture names served: "<game>_standard" (360 x 200) and "<game>_banner" (360 x 90).
// The PNG of one, or "" for an unknown name.
std::string CrossPromotionPicture(std::string_view name);

// Adds both endpoints; the list is read once, now (a missing list answers 404).
void AddCrossPromotionEndpoints(httplib::Server& server);

} // namespace Zibber::Server
