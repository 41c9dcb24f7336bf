#include "scene/block_colors.hpp"

namespace tarnvelt {

namespace {
// Strong, distinct hues that walk around the colour wheel as values double, each next to
// neighbours it is easy to tell apart; white numbers read well on all of them. After the
// first round the hues come back deeper, then brighter, so long games keep telling apart.
constexpr unsigned kRgb[] = {
    0x8d99ae,  // 1 (never on the board in play)
    0xf25f5c,  // 2
    0xf7a325,  // 4
    0x4cb944,  // 8
    0x2e86de,  // 16
    0x9b5de5,  // 32
    0xf15bb5,  // 64
    0x00b8a9,  // 128
    0xff7b00,  // 256
    0x4f5bd5,  // 512
    0xd62246,  // 1K
    0x7cb518,  // 2K
    0x5e60ce,  // 4K
    0xe09f3e,  // 8K
    0x06aed5,  // 16K
    0xb5179e,  // 32K
    0x2b9348,  // 65K
    0xef476f,  // 131K
    0x118ab2,  // 262K
    0xc77dff,  // 524K
    0xfb8500,  // 1M
    0x0f9d58,  // 2M
    0x7209b7,  // 4M
    0xe63946,  // 8M
    0x2a9d8f,  // 16M
    0xffb703,  // 33M
    0x43aa8b,  // 67M
    0x8338ec,  // 134M
    0xff006e,  // 268M
    0x3a86ff,  // 536M
    0xbc6c25,  // 1B
    0x52b788,  // 2B
    0x9d4edd,  // 4B
    0xd00000,  // 8B
    0x0077b6,  // 17B
    0xf48c06,  // 34B
    0x2d6a4f,  // 68B
    0xb5838d,  // 137B
    0x5a189a,  // 274B
    0xe85d04,  // 549B
    0x168aad,  // 1a
    0xc9184a,  // 2a
    0x6a994e,  // 4a
    0x4361ee,  // 8a
    0xdc2f02,  // 17a
    0x7b2cbf,  // 35a
    0x0096c7,  // 70a
    0xfaa307,  // 140a
    0x9e0059,  // 281a
    0x40916c,  // 562a
    0x3f37c9,  // 1b
    0xe76f51,  // 2b
};
}  // namespace

const std::vector<engine::Color>& BlockColors() {
  static const std::vector<engine::Color> colors = [] {
    std::vector<engine::Color> list;
    for (unsigned rgb : kRgb) list.push_back(engine::Color::FromRgb(rgb));
    return list;
  }();
  return colors;
}

}  // namespace tarnvelt
