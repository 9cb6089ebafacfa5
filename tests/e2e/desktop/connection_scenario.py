"""The connection label follows the phones that come and go."""

import sys

from quorvel_desktop import Phone, check, run


def scenario(console):
    check(console.text("客户进入") == "与手机连接状态", "the label starts with its template text")
    check(console.text("标签1").startswith("手机输入IP:"), "the address label")
    check(console.checked("置顶取消") and not console.checked("列表"), "the two boxes at start")

    first = Phone("--bind", "127.0.0.2")
    console.wait_text("客户进入", "手机已连接！连接数：1个")
    second = Phone("--bind", "127.0.0.3")
    console.wait_text("客户进入", "手机已连接！连接数：2个")
    first.stop()
    console.wait_text("客户进入", "手机已断开！连接数：1个")
    second.stop()
    console.wait_text("客户进入", "手机已断开！连接数：0个")
    check(console.close() == 0, "the console ends with status 0 when its window closes")


sys.exit(run(scenario))
