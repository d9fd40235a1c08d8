// The whole window manager API.
#pragma once

#include "platform/graphics/IconHandle.h"
#include "platform/windows/FileDialog.h"
#include "platform/windows/Handles.h"
#include "platform/windows/Input.h"
#include "platform/windows/Keyboard.h"
#include "platform/windows/LayeredWindow.h"
#include "platform/windows/Menu.h"
#include "platform/windows/MessageQueue.h"
#include "platform/windows/Messages.h"
#include "platform/windows/Module.h"
#include "platform/windows/Monitor.h"
#include "platform/windows/ShellIcon.h"
#include "platform/windows/WidgetsetBinding.h"
#include "platform/windows/Window.h"
