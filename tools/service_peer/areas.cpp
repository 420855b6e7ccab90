/*
 * Hands one router to the areas in turn, so that each can add its routes, as the account pages do.
 */
#include "service_peer/router.h"

namespace service_peer {

void AddAreas(Router& router) {
  AddControlArea(router);
  AddTimeArea(router);
  AddResolveArea(router);
  AddFunctionsArea(router);
  AddGameArea(router);
  AddFilesArea(router);
  AddCoreServicesArea(router);
  AddPagesArea(router);
  AddUsersArea(router);
  AddAccountPagesArea(router);
  AddAccountStandingArea(router);
  AddIdcheckArea(router);
}

}  // namespace service_peer
