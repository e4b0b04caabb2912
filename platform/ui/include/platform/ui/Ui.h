#pragma once
// Everything of the form and control layer in one include.

#include "platform/ui/Backend.h"
#include "platform/ui/Clipboard.h"
#include "platform/ui/Colours.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Control.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/Lists.h"
#include "platform/ui/Picture.h"
#include "platform/ui/ScriptedUser.h"
#include "platform/ui/SessionPlayer.h"
