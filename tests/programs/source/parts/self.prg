* sources itself with no way out
COMPUTE depth = depth + 1
SOURCE self.prg
