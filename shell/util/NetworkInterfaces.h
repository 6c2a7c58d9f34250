#pragma once

namespace NetworkInterfaces {

// Whether the user can reach the internet: the system reports a connection
// (wininet's connected state). When the system cannot tell, true, so that
// online help is at least tried.
bool CanUserAccessInternet();

}  // namespace NetworkInterfaces
