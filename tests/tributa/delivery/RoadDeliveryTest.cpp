// Road-to-stream delivery against the scripted engine.
