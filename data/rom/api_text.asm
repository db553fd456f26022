; System routines cartridges call: the text family, at their fixed addresses.
