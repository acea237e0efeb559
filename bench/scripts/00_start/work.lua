-- Start-up alone: the floor under every other row.
print("ready")
