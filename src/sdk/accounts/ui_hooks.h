// The hooks through which the account flows reach the windows live with the flows' utilities.
#pragma once

#include "sdk/accounts/common_ui_util.h"
