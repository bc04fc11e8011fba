// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <glib-object.h>
#include <memory>

// Owners of what GLib and libatspi hand over: a reference to an object, an error, an array.
struct GObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
template<typename T>
using GObjectPtr = std::unique_ptr<T, GObjectUnref>;

struct GErrorFree
{
    void operator()(GError *error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

struct GArrayFree
{
    void operator()(GArray *array) const { g_array_free(array, TRUE); }
};
using GArrayPtr = std::unique_ptr<GArray, GArrayFree>;

// A string handed over with its ownership, as UTF-8; null reads as empty.
inline QString takeString(gchar *text)
{
    const std::unique_ptr<gchar, decltype(&g_free)> owned(text, &g_free);
    return QString::fromUtf8(owned.get());
}
