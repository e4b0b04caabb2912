// Road-to-stream delivery on the Vmac engine.
