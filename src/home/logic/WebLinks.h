#pragma once
// The home screen's web links, kept in one place.
#include <QString>

namespace velmora::links {
inline QString makerSite() { return QStringLiteral("https://www.velmora.cn/"); }            // Image2
inline QString supportChat() { return QStringLiteral("https://www.velmora.cn/support/chat"); } // Image3
inline QString secondSite() { return QStringLiteral("https://excel.velmora.cn/"); }          // Image8
inline QString shopPage() { return QStringLiteral("https://shop.velmora.cn/excel2003"); }     // Image9
} // namespace velmora::links
