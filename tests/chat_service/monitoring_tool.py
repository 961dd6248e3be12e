"""Talks to the chat server's monitoring socket through a WebSocket client that is not ours."""
import asyncio
import os
import sys

import websockets


async def main(url):
    async with websockets.connect(url, open_timeout=40) as tool:
        await tool.send("not the secret")
        await asyncio.wait_for(tool.wait_closed(), 20)

    async with websockets.connect(url, open_timeout=40) as tool:
        await tool.send(os.environ["MONITORING_SECRET"])
        await tool.send('{"sendOnlineCounts":true}')
        await asyncio.wait_for(await tool.ping(), 20)
        for _ in range(2):
            answer = await asyncio.wait_for(tool.recv(), 20)
            assert answer == '{"DataType":"OnlineCounts","OnlineCounts":1}', answer


asyncio.run(main(f"ws://127.0.0.1:{sys.argv[1]}"))
