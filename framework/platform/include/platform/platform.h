// Everything the platform layer offers, in one include.
#pragma once

#include "platform/bundle.h"
#include "platform/collections.h"
#include "platform/dispatch.h"
#include "platform/host.h"
#include "platform/languages.h"
#include "platform/log.h"
#include "platform/notifications.h"
#include "platform/object.h"
#include "platform/plugin.h"
#include "platform/printing.h"
#include "platform/system.h"
#include "platform/toolkit.h"
#include "platform/types.h"
